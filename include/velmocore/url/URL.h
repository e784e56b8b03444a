#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <velmocore/platform/Export.h>
#include <velmocore/platform/String.h>

namespace velmo {

namespace detail {
struct URLMaker;
}

/// The parts of a URL, as they stand in it, none with the mark that sets it off.
///
///   foo://user:secret@example.com:8042/over/there;v=2?name=ferret#nose
///   \_/   \__/ \____/ \_________/ \__/\_________/ \_/ \_________/ \__/
/// SchemeUser Password    Host   Port    Path  Parameters Query Fragment
enum class URLPart : std::uint8_t {
    Scheme,             ///< what stands in front of the first colon
    ResourceSpecifier,  ///< all that follows the scheme and its colon
    Authority,          ///< from the // to the path, without the //
    User,               ///< of the credentials
    Password,           ///< of the credentials
    Host,               ///< an IPv6 address with its brackets
    Port,               ///< its digits
    Path,               ///< up to the first ; (a file URL: to its end)
    Parameters,         ///< after the first ; of the path; a file URL has none
    Query,              ///< after the first ?
    Fragment,           ///< after the first #
};
/// How many kinds there are.
inline constexpr std::size_t NumberOfURLParts = 11;

/// An immutable URL: a text that follows the grammar of RFC 3986, with or without a
/// scheme, or that WebRules::resolution made. Copies share it. A default-made URL is *absent*; its
/// parts are absent too.
///
///     const URL page = URL::URLWithString(u"http://example.com/a/b?q=1");
///     page.host();                                          // example.com
///     page.part(URLPart::Query);                            // q=1
///     page.fragment();                                      // absent
///     URL::URLWithString(u"../c", page).absoluteString();   // http://example.com/c
///     URL::URLWithString(u"http://a b/").isAbsent();        // true
///
/// Threads: URLs may be copied and read on any thread.
class VELMO_API URL {
public:
    /// The absent URL.
    URL() noexcept = default;

    /// The URL of a text; absent if the text is absent or no URL by the grammar: if it
    /// holds units outside ASCII, spaces or broken escapes, a host that cannot be or a
    /// port above 65535. A text without a scheme is a relative reference, and so is the
    /// empty one. Nothing is escaped or repaired here; see url/URLConstruction.h.
    [[nodiscard]] static URL URLWithString(const String& string);
    /// The text resolved against a base by RFC 3986, 5.2; without a base the text alone.
    [[nodiscard]] static URL URLWithString(const String& string, const URL& base);
    /// The file URL of a path, its units escaped as UTF-8 where need be. A relative path
    /// starts at the current directory; a tilde is a unit like any other. Absent for an
    /// empty path and for one with a lone surrogate.
    [[nodiscard]] static URL fileURLWithPath(const String& path);

    /// Whether there is none.
    [[nodiscard]] bool isAbsent() const noexcept { return string_.isAbsent(); }

    /// The whole URL; absent if this is.
    [[nodiscard]] const String& absoluteString() const noexcept VELMO_LIFETIME { return string_; }

    /// A part as it stands, escapes and all, without a copy: lives as long as this URL.
    /// A part that the URL does not have is a view whose data() is null, which becomes
    /// the absent String; one that is there may be empty. There always is a path.
    [[nodiscard]] std::u16string_view part(URLPart part) const& noexcept;
    [[nodiscard]] std::u16string_view part(URLPart part) const&& = delete;

    // The same parts as strings.
    [[nodiscard]] String scheme() const { return part(URLPart::Scheme); }
    [[nodiscard]] String resourceSpecifier() const { return part(URLPart::ResourceSpecifier); }
    [[nodiscard]] String user() const { return part(URLPart::User); }
    [[nodiscard]] String password() const { return part(URLPart::Password); }
    /// Absent without an authority and if it names no host, as in file:///etc.
    [[nodiscard]] String host() const { return part(URLPart::Host); }
    [[nodiscard]] String rawPath() const { return part(URLPart::Path); }
    [[nodiscard]] String parameterString() const { return part(URLPart::Parameters); }
    [[nodiscard]] String query() const { return part(URLPart::Query); }
    [[nodiscard]] String fragment() const { return part(URLPart::Fragment); }
    /// None without digits.
    [[nodiscard]] std::optional<std::uint32_t> port() const noexcept;

    /// The path with its escapes decoded as UTF-8; the raw path if they are not UTF-8.
    [[nodiscard]] String path() const;
    /// The last component of the path, decoded, without slashes after it; "/" of the
    /// root, empty of an empty path.
    [[nodiscard]] String lastPathComponent() const;
    /// The extension of the last component without its dot; empty if there is none. Of
    /// the decoded path for a file URL, of the raw one for all others.
    [[nodiscard]] String pathExtension() const;

    /// Whether the scheme is "file", in any case.
    [[nodiscard]] bool isFileURL() const noexcept;

    /// The same URL with the . and .. components of its path resolved.
    [[nodiscard]] URL standardizedURL() const;

    /// Whether both are the same text, or both absent.
    friend bool operator==(const URL& a, const URL& b) noexcept { return a.string_ == b.string_; }
    /// Order of the texts; absent comes before everything else.
    friend std::strong_ordering operator<=>(const URL& a, const URL& b) noexcept {
        return a.absoluteString() <=> b.absoluteString();
    }
    /// With a text, so that containers are searched without making a URL. An absent URL equals
    /// no text, and comes before each.
    friend bool operator==(const URL& a, std::u16string_view b) noexcept {
        return a.absoluteString() == b;
    }
    friend std::strong_ordering operator<=>(const URL& a, std::u16string_view b) noexcept {
        return a.absoluteString() <=> b;
    }
    /// A hash of the text; see String::hash().
    [[nodiscard]] std::size_t hash() const noexcept { return absoluteString().hash(); }

private:
    friend struct detail::URLMaker;

    explicit URL(String string) noexcept : string_(std::move(string)) {}

    String string_;  // with the places of the parts behind its units
};

/// Writes the whole URL as text; an absent one writes nothing.
VELMO_API std::ostream& operator<<(std::ostream& stream, const URL& url);
/// The same text as UTF-8; see platform/Format.h.
[[nodiscard]] inline std::string printed(const URL& url) { return url.absoluteString().utf8(); }

/// A hash for unordered containers that are searched by texts as well. Ordered ones take
/// std::less<>.
///
///     std::unordered_map<URL, int, URLHash, std::equal_to<>> depths;
///     depths[URL::URLWithString(u"http://h.org/")] = 1;
///     depths.find(std::u16string_view(u"http://h.org/"))->second;   // 1
struct URLHash {
    using is_transparent = void;
    std::size_t operator()(const URL& url) const noexcept { return url.hash(); }
    std::size_t operator()(std::u16string_view text) const noexcept { return StringHash()(text); }
};

}  // namespace velmo

/// URL::hash(), for the containers of the standard library.
template <>
struct std::hash<velmo::URL> {
    std::size_t operator()(const velmo::URL& url) const noexcept { return url.hash(); }
};
