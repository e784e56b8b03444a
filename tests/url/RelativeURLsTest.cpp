#include <velmocore/url/RelativeURLs.h>

#include <velmocore/text/HomeFolder.h>

#include <random>

#include "TestSupport.h"

namespace velmo {
namespace {

const URL Page = URL::URLWithString(u"http://h.org/a/b.html?q");

TEST(RelativeURLs, RepairsAndResolves) {
    const struct {
        const char16_t *link, *expected;  ///< null: absent
    } cases[] = {
        {u"c", u"http://h.org/a/c"},
        {u" \n../c//d/./e \t", u"http://h.org/c/d/e"},
        {u"c#x", u"http://h.org/a/c"},
        {u"c#!x", u"http://h.org/a/c#!x"},
        {u"#x", nullptr},
        {u" ", nullptr},
        {u"?r", u"http://h.org/a/b.html?r"},
        {u"c d\u00E4", u"http://h.org/a/c%20d%C3%A4"},
        {u"\"c%22 d", u"http://h.org/a/%22c%22%20d"},
        {u"/c/..", u"http://h.org/"},
        {u"c?x//y/../z", u"http://h.org/a/c?x//y/../z"},
        // Damaged schemes.
        {u":http://i.org/", u"http://i.org/"},
        {u"emailto:a@b.org", u"mailto:a@b.org"},
        {u"EMAILTO:a@b.org", u"MAILTO:a@b.org"},
        {u"feed:i.org/rss", u"http://i.org/rss"},
        {u"feed://i.org/rss", u"feed://i.org/rss"},
        {u"hhttp://i.org/", u"http://i.org/"},
        {u"HHTTP://i.org/", u"HTTP://i.org/"},
        {u"http://http://i.org/", u"http://i.org/"},
        {u"http:// http://i.org/", u"http://i.org/"},
        {u"host/path", u"http://h.org/a/host/path"},
        {u"ttp://i.org/", u"http://i.org/"},
        {u"mailto://a@b.org", u"mailto:a@b.org"},
        {u"mailto://", nullptr},
        {u"mailto:http://i.org/", u"http://i.org/"},
        // What stands alone, and what leads nowhere.
        {u"mailto:a@b.org", u"mailto:a@b.org"},
        {u"mailto:a b", nullptr},
        {u"AIM:goim", u"AIM:goim"},
        {u"irc://i/x//y", u"irc://i/x//y"},
        {u"message:%3Ca@b%3E", u"message:%3Ca@b%3E"},
        {u"javascript:x()", nullptr},
        {u"://x", nullptr},
        // URLs of their own.
        {u"//i.org//c/../d", u"http://i.org/d"},
        {u"https://i.org//c/./d/.", u"https://i.org/c/d"},
        {u"https://i.org/a|b", u"https://i.org/a%7Cb"},
        {u"https://i.org:70000/", nullptr},
        {u"x1://i.org//", u"x1://i.org/"},
        {u"x-y/://i.org/", u"http://h.org/a/x-y/://i.org/"},
        {u"file:///a//b", u"file://a/b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(URLRelativeTo(Page, c.link).absoluteString(), String(c.expected)) << String(c.link);
    EXPECT_TRUE(URLRelativeTo(Page, String()).isAbsent());
    EXPECT_TRUE(URLRelativeTo(URL(), u"a").isAbsent());
}

TEST(RelativeURLs, FollowsItsOptions) {
    EXPECT_EQ(URLRelativeTo(Page, u"c#x", {.trimAnchor = false}).fragment(), u"x");
    EXPECT_EQ(URLRelativeTo(Page, u"\u00E4", {.encoding = 5}).absoluteString(), u"http://h.org/a/%E4");
    EXPECT_TRUE(URLRelativeTo(Page, u"\u20AC", {.encoding = 5}).isAbsent());
    EXPECT_EQ(URLRelativeTo(Page, u"c//d/.", {.standardize = false}).absoluteString(), u"http://h.org/a/c//d/");
    EXPECT_EQ(URLRelativeTo(Page, u"http://i//c/../d", {.standardize = false}).absoluteString(), u"http://i//c/../d");
    EXPECT_EQ(URLWithStringRelativeTo(u"www.h.org", URL()).absoluteString(), u"http://www.h.org");
    EXPECT_EQ(URLWithStringRelativeTo(u"c", Page).absoluteString(), u"http://h.org/a/c");
    EXPECT_TRUE(URLWithStringRelativeTo(u"", Page).isAbsent());
}

TEST(RelativeURLs, KeepsCredentialsOnTheSameHost) {
    const URL both = URL::URLWithString(u"http://me:p%40w@h.org/a/b"), user = URL::URLWithString(u"http://me@h.org/");
    const struct {
        const URL& base;
        const char16_t *link, *expected;
    } cases[] = {
        {both, u"http://H.org:8/c;v?q#!x", u"http://me:p%40w@H.org:8/c;v?q#!x"},
        {both, u"//h.org/c", u"http://me:p%40w@h.org/c"},
        {both, u"https://h.org/c", u"https://h.org/c"},
        {both, u"http://i.org/c", u"http://i.org/c"},
        {both, u"c", u"http://me:p%40w@h.org/a/c"},
        {user, u"http://h.org/c", u"http://h.org/c"},
    };
    for (const auto& c : cases) EXPECT_EQ(URLRelativeTo(c.base, c.link).absoluteString(), c.expected) << String(c.link);
}

TEST(RelativeURLs, TakesPathsOnAFileBase) {
    const URL base = URL::URLWithString(u"file:///a/b%20c/d.html");
    const struct {
        const char16_t *link, *path;
    } cases[] = {{u"e", u"/a/b c/e"},    {u"../e/./f", u"/a/e/f"}, {u"/e//f", u"/e/f"},        {u"e#x", u"/a/b c/e#x"},
                 {u"../../../e", u"/e"}, {u"../../../..", u"/"},   {u"a%20b", u"/a/b c/a%20b"}};
    for (const auto& c : cases) EXPECT_EQ(URLRelativeTo(base, c.link).path(), c.path) << String(c.link);
    EXPECT_EQ(URLRelativeTo(URL::URLWithString(u"file:a/b"), u"c").path(), u"/a/c");
    EXPECT_EQ(URLRelativeTo(base, u"~/e").path().utf8(), homeDirectory().utf8() + "/e");
    EXPECT_EQ(URLRelativeTo(base, u"http://h/e").absoluteString(), u"http://h/e");
}

// Whatever comes out is a URL again, and stands.
TEST(RelativeURLs, GivesURLs) {
    std::mt19937 random(13);
    const auto pieces =
        test::wordsOf(u"http: h // / ? # . .. /../ ; @ : \" %22 % \u00E4 feed: mailto: ttp:// u:p@ [::1] ~  ");
    const URL bases[] = {Page, URL::URLWithString(u"http://u:p@h/b/"), URL::URLWithString(u"file:///a/b"),
                         URL::URLWithString(u"feed:x"), URL::URLWithString(u"a/b")};
    int given = 0;
    for (int round = 0; round < 15000; ++round) {
        std::u16string link;
        for (unsigned n = random() % 8; n > 0; --n) link += pieces[random() % pieces.size()];
        for (const bool standardize : {false, true}) {
            const URL url = URLRelativeTo(bases[random() % std::size(bases)], link, {.standardize = standardize});
            if (url.isAbsent()) continue;
            ++given;
            ASSERT_EQ(URL::URLWithString(url.absoluteString()), url) << String(link);
        }
    }
    EXPECT_GT(given, 6000);
}

}  // namespace
}  // namespace velmo
