#include <velmocore/url/URL.h>

#include <boost/url/ipv6_address.hpp>
#include <boost/url/parse.hpp>
#include <boost/url/url_view.hpp>
#include <filesystem>
#include <map>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include <velmocore/platform/Format.h>

#include "TestSupport.h"

namespace velmo {
namespace {

URL url(const char16_t* string) { return URL::URLWithString(string); }
std::string text(const URL& u) { return u.absoluteString().utf8(); }

TEST(URL, CutsItsParts) {
    const URL u = url(u"foo://user:se%20cret@Example.com:8042/over/th%C3%A9re.d/x.TXT;v=2?name=f?#n/?");
    EXPECT_EQ(u.scheme(), u"foo");
    EXPECT_EQ(u.user(), u"user");
    EXPECT_EQ(u.password(), u"se%20cret");
    EXPECT_EQ(u.host(), u"Example.com");
    EXPECT_EQ(u.port(), 8042u);
    EXPECT_EQ(u.rawPath(), u"/over/th%C3%A9re.d/x.TXT");
    EXPECT_EQ(u.path(), u"/over/th\u00E9re.d/x.TXT");
    EXPECT_EQ(u.parameterString(), u"v=2");
    EXPECT_EQ(u.query(), u"name=f?");
    EXPECT_EQ(u.fragment(), u"n/?");
    EXPECT_EQ(u.lastPathComponent(), u"x.TXT");
    EXPECT_EQ(u.pathExtension(), u"TXT");
    EXPECT_TRUE(u.resourceSpecifier().view().starts_with(u"//user"));
    EXPECT_EQ(u.part(URLPart::Authority), u"user:se%20cret@Example.com:8042");
    EXPECT_FALSE(u.isFileURL());
}

TEST(URL, PartsMayBeAbsentOrEmpty) {
    const URL none = url(u"mailto:a@b.org");
    EXPECT_EQ(none.path(), u"a@b.org");
    EXPECT_EQ(none.resourceSpecifier(), u"a@b.org");
    for (URLPart part : {URLPart::Authority, URLPart::User, URLPart::Password, URLPart::Host, URLPart::Port,
                         URLPart::Parameters, URLPart::Query, URLPart::Fragment})
        EXPECT_TRUE(String(none.part(part)).isAbsent()) << static_cast<int>(part);
    const URL empty = url(u"x://:@:?#");
    for (URLPart part :
         {URLPart::User, URLPart::Password, URLPart::Port, URLPart::Path, URLPart::Query, URLPart::Fragment})
        EXPECT_EQ(String(empty.part(part)), u"") << static_cast<int>(part);
    EXPECT_TRUE(empty.host().isAbsent());
    EXPECT_FALSE(empty.port().has_value());
    const URL absent;
    EXPECT_TRUE(absent.path().isAbsent() && absent.absoluteString().isAbsent());
    EXPECT_TRUE(absent.lastPathComponent().isAbsent() && absent.pathExtension().isAbsent());
    EXPECT_TRUE(absent.standardizedURL().isAbsent() && !absent.isFileURL());
}

TEST(URL, RefusesWhatIsNoURL) {
    for (const auto& string : test::wordsOf(
             u"http://h/\u00E4 http://h/% http://h/%2 http://h/%G0 1a:b : a^b http://h/a#b#c http://h/[x] http://[::1 "
             u"http://[1.2.3.4]/ http://h:65536/ http://h:99999999999999999999/ http://h:8a/ http://a@b@c/ http://h\\x "
             u"http://[::1]x/ http://[v.x]/ http://[]/ //h:1:2 http://<h>/"))
        EXPECT_TRUE(URL::URLWithString(string).isAbsent()) << String(string);
    EXPECT_TRUE(url(u" ").isAbsent() && url(u"a b").isAbsent());
    for (const auto& string : test::wordsOf(
             u" # ? a a/b:c ./b:c // ///x x: http://[2001:db8::7:1.2.3.4]:80/ http://[vF.a:b]/ http://h:65535 "
             u"http://h:000080/ http://%41/ http://256.256.256.256/ A+-.9:b http://a:b:c@h data:,a%20b"))
        EXPECT_EQ(URL::URLWithString(string).absoluteString(), string);
    EXPECT_EQ(url(u"http://a:b:c@h").password(), u"b:c");
    EXPECT_EQ(url(u"http://[::1]:8/").host(), u"[::1]");
    EXPECT_TRUE(URL::URLWithString(String()).isAbsent());
}

TEST(URL, PathsAreDecodedAndNamed) {
    const std::tuple<const char16_t*, const char16_t*, const char16_t*, const char16_t*> cases[] = {
        {u"http://h", u"", u"", u""},
        {u"http://h/", u"/", u"/", u""},
        {u"http://h//", u"//", u"/", u""},
        {u"http://h/a.b/c", u"/a.b/c", u"c", u""},
        {u"http://h/c.d/", u"/c.d/", u"c.d", u"d"},
        {u"http://h/.bashrc", u"/.bashrc", u".bashrc", u""},
        {u"http://h/a.", u"/a.", u"a.", u""},
        {u"http://h/a%2Fb%2Ec", u"/a/b.c", u"a/b.c", u""},
        {u"file:///a%2Ec", u"/a.c", u"a.c", u"c"},
        {u"http://h/%FFa.c", u"/%FFa.c", u"%FFa.c", u"c"},
        {u"file:///a;b.c", u"/a;b.c", u"a;b.c", u"c"},
        {u"http://h/a;b.c", u"/a", u"a", u""}};
    for (const auto& [string, path, last, extension] : cases) {
        const URL u = url(string);
        EXPECT_EQ(u.path(), path) << String(string);
        EXPECT_EQ(u.lastPathComponent(), last) << String(string);
        EXPECT_EQ(u.pathExtension(), extension) << String(string);
    }
}

TEST(URL, FilePathsRoundTrip) {
    for (const char16_t* path : {u"/", u"/a b/%41;x?y#z.txt", u"/\u00E4\U0001F600/[1]\\", u"/a//b/"}) {
        const URL u = URL::fileURLWithPath(path);
        EXPECT_TRUE(u.isFileURL());
        EXPECT_EQ(u.path(), path);
        EXPECT_TRUE(u.query().isAbsent() && u.fragment().isAbsent() && u.host().isAbsent());
    }
    EXPECT_EQ(text(URL::fileURLWithPath(u"/a b")), "file:///a%20b");
    EXPECT_EQ(URL::fileURLWithPath(u"~/x").path().utf8(), std::filesystem::current_path().native() + "/~/x");
    EXPECT_TRUE(URL::fileURLWithPath(u"").isAbsent());
    EXPECT_TRUE(URL::fileURLWithPath(std::u16string{u'/', char16_t(0xD800)}).isAbsent());
    EXPECT_TRUE(url(u"FILE:///x").isFileURL());
}

TEST(URL, ComparesAndPrintsItsText) {
    const URL a = url(u"http://a"), b = url(u"http://b"), copy = a;
    EXPECT_EQ(a, copy);
    EXPECT_EQ(a, url(u"http://a"));
    EXPECT_NE(a, b);
    EXPECT_LT(a, b);
    EXPECT_LT(URL(), a);
    EXPECT_EQ(URL(), URL());
    EXPECT_EQ((std::unordered_set<URL>{a, b, copy, URL()}.size()), 3u);
    std::ostringstream out;
    out << a << URL();
    EXPECT_EQ(out.str(), "http://a");
    EXPECT_EQ(fmt::format("[{:>9}{}]", a, URL()), "[ http://a]");
    // Containers are searched by texts.
    const std::map<URL, int, std::less<>> ordered{{URL(), 0}, {a, 1}, {b, 2}};
    const std::unordered_map<URL, int, URLHash, std::equal_to<>> unordered{{URL(), 0}, {a, 1}, {b, 2}};
    for (const auto& [key, value] : ordered) {
        EXPECT_EQ(unordered.at(key), value);
        if (value) { EXPECT_EQ(ordered.find(key.absoluteString().view())->second, value); }
        if (value) { EXPECT_EQ(unordered.find(key.absoluteString().view())->second, value); }
    }
    EXPECT_TRUE(ordered.find(u"") == ordered.end() && unordered.find(u"") == unordered.end());
}

std::string field(const std::string& line, const std::string& name) {
    const std::size_t start = line.find('"' + name + "\": \"") + name.size() + 5;
    return line.substr(start, line.find('"', start) - start);
}

TEST(URL, ResolvesTheExamplesOfTheStandard) {
    std::istringstream lines(test::readData("urls/rfc3986-5.4.jsonl"));
    std::string line;
    int count = 0;
    for (; std::getline(lines, line); ++count)
        EXPECT_EQ(text(URL::URLWithString(String::fromUTF8(field(line, "input")),
                                          URL::URLWithString(String::fromUTF8(field(line, "base"))))),
                  field(line, "href"))
            << field(line, "input");
    EXPECT_EQ(count, 42);
}

TEST(URL, ResolvesAgainstUnusualBases) {
    const std::tuple<const char16_t*, const char16_t*, const char*> cases[] = {
        {u"http://h", u"a", "http://h/a"},
        {u"http://h?q", u"../a", "http://h/a"},
        {u"http://h/a?q", u"", "http://h/a?q"},
        {u"a:b", u"c", "a:c"},
        {u"a:/b", u".//c", "a:/.//c"},
        {u"a/b", u"./c:d", "a/c:d"},
        {u"a", u"./c:d", "./c:d"},
        {u"http://h/a", u"x:y/../z", "x:/z"},
        {u"http://u:p@h:1/a;b/c?d#e", u"#f", "http://u:p@h:1/a;b/c?d#f"}};
    for (const auto& [base, reference, expected] : cases)
        EXPECT_EQ(text(URL::URLWithString(reference, url(base))), expected) << String(reference);
    EXPECT_EQ(text(URL::URLWithString(u"x", URL())), "x");
    EXPECT_TRUE(URL::URLWithString(u"a b", url(u"http://h")).isAbsent());
    EXPECT_TRUE(URL::URLWithString(String(), url(u"http://h")).isAbsent());
    EXPECT_EQ(text(url(u"http://h/a/./b/../c?x/../y").standardizedURL()), "http://h/a/c?x/../y");
    EXPECT_EQ(text(url(u"x:/..//b").standardizedURL()), "x:/.//b");
}

/// RFC 3986, 5.2.4 step by step.
std::string removeDotSegmentsSlowly(std::string in) {
    std::string out;
    const auto cut = [&](const char* prefix, const char* by) {
        if (!in.starts_with(prefix)) return false;
        in = by + in.substr(std::string(prefix).size());
        return true;
    };
    const auto pop = [&] { out.erase(out.rfind('/') == out.npos ? 0 : out.rfind('/')); };
    while (!in.empty()) {
        if (cut("../", "") || cut("./", "") || cut("/./", "/")) continue;
        if (in == "/.") {
            in = "/";
            continue;
        }
        if (cut("/../", "/")) {
            pop();
            continue;
        }
        if (in == "/..") {
            in = "/";
            pop();
            continue;
        }
        if (in == "." || in == "..") break;
        const std::size_t end = in.find('/', 1);
        out += in.substr(0, end);
        in = end == in.npos ? "" : in.substr(end);
    }
    return out;
}

/// The other reader takes any port, and a path that does not begin with / behind a host.
bool isSound(const boost::urls::url_view& url) {
    if (!url.port().empty() && std::stoul(url.port()) > 65535) return false;
    return !url.has_authority() || url.encoded_path().empty() || url.encoded_path().front() == '/';
}

TEST(URL, AgreesWithASecondReading) {
    namespace urls = boost::urls;
    std::mt19937 random(7);
    const std::string pieces[] = {"a",  "b:",    "http:", "//", "/",  ":",    "@",      "?",          "#",
                                  ";",  "%41",   "%4",    ".",  "..", "/../", "[::1]",  "[",          "]",
                                  "80", "65536", "x.y",   "-",  " ",  "&=",   "[v1.a]", "[::1.2.3.4]"};
    int taken = 0;
    for (int round = 0; round < 100000; ++round) {
        std::string bytes;
        for (unsigned n = random() % 9; n > 0; --n) bytes += pieces[random() % std::size(pieces)];
        const URL ours = URL::URLWithString(String::fromUTF8(bytes));
        const auto theirs = urls::parse_uri_reference(bytes);
        ASSERT_EQ(!ours.isAbsent(), theirs.has_value() && isSound(*theirs)) << bytes;
        if (ours.isAbsent()) continue;
        ++taken;
        ASSERT_EQ(ours.scheme().utf8(), std::string(theirs->scheme())) << bytes;
        ASSERT_EQ(ours.user().utf8(), std::string(theirs->encoded_user())) << bytes;
        ASSERT_EQ(!ours.password().isAbsent(), theirs->has_password()) << bytes;
        ASSERT_EQ(ours.password().utf8(), std::string(theirs->encoded_password())) << bytes;
        ASSERT_EQ(ours.host().utf8(), std::string(theirs->encoded_host())) << bytes;
        ASSERT_EQ(String(ours.part(URLPart::Port)).utf8(), std::string(theirs->port())) << bytes;
        const std::string path = std::string(theirs->encoded_path());
        ASSERT_EQ(ours.rawPath().utf8(), path.substr(0, path.find(';'))) << bytes;
        ASSERT_EQ(!ours.query().isAbsent(), theirs->has_query()) << bytes;
        ASSERT_EQ(ours.query().utf8(), std::string(theirs->encoded_query())) << bytes;
        ASSERT_EQ(!ours.fragment().isAbsent(), theirs->has_fragment()) << bytes;
        ASSERT_EQ(ours.fragment().utf8(), std::string(theirs->encoded_fragment())) << bytes;
        if (ours.part(URLPart::Authority).data()) {
            const URL standard = ours.standardizedURL();
            ASSERT_EQ(standard.part(URLPart::Authority), ours.part(URLPart::Authority));
            ASSERT_TRUE(text(standard).ends_with(removeDotSegmentsSlowly(path) +
                                                 bytes.substr(std::min(bytes.find_first_of("?#"), bytes.size()))))
                << bytes;
        }
    }
    EXPECT_GT(taken, 10000);
}

TEST(URL, AgreesOnAddresses) {
    std::mt19937 random(11);
    const char* pieces[] = {":", ":", ":", "::", "0", "aB", "1f:", "12345", "1.2.3.4", "255.", "256", "01", ".", "g"};
    int taken = 0;
    for (int round = 0; round < 200000; ++round) {
        std::string address;
        for (unsigned n = random() % 12; n > 0; --n) address += pieces[random() % std::size(pieces)];
        for (unsigned n = random() % 9; n > 0; --n) address.insert(0, "ab:");
        const bool isTaken = !URL::URLWithString(String::fromUTF8("http://[" + address + "]")).isAbsent();
        ASSERT_EQ(isTaken, boost::urls::parse_ipv6_address(address).has_value()) << address;
        taken += isTaken;
    }
    EXPECT_GT(taken, 1000);
}

// Whatever is resolved is a URL again, and resolving it once more changes nothing.
TEST(URL, ResolvedURLsAreURLs) {
    std::mt19937 random(9);
    const char16_t* pieces[] = {u"a",  u"b:",   u"//", u"/", u"?", u"#",         u".",
                                u"..", u"/../", u"./", u";", u"h", u"//u:p@h:1", u"file:"};
    const auto make = [&] {
        std::u16string string;
        for (unsigned n = random() % 9; n > 0; --n) string += pieces[random() % std::size(pieces)];
        return String(string);
    };
    for (int round = 0; round < 50000; ++round) {
        const String reference = make();
        const URL base = URL::URLWithString(make());
        const URL u = URL::URLWithString(reference, base);
        if (base.isAbsent() || URL::URLWithString(reference).isAbsent()) continue;
        ASSERT_FALSE(u.isAbsent()) << base << " + " << reference;
        const URL again = URL::URLWithString(u.absoluteString());
        ASSERT_EQ(u, again) << base << " + " << reference;
        for (std::size_t i = 0; i < NumberOfURLParts; ++i) {
            const auto part = static_cast<URLPart>(i);
            ASSERT_EQ(String(u.part(part)), String(again.part(part))) << u << ' ' << i;
        }
        ASSERT_EQ(u.standardizedURL().standardizedURL(), u.standardizedURL()) << u;
        if (!u.scheme().isAbsent()) {
            ASSERT_EQ(URL::URLWithString(u.absoluteString(), base), u.standardizedURL()) << u;
        }
    }
}

}  // namespace
}  // namespace velmo
