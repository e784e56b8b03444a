#include <velmocore/url/RelativeURLs.h>

#include <velmocore/text/HomeFolder.h>

#include "TestSupport.h"

namespace velmo {
namespace {

const URL Page = URL::URLWithString(u"http://h.org/a/b.html?q");

TEST(RelativeURLs, RepairsAndResolves) {
    // Links, each with what becomes of it after >; nothing where it is absent.
    for (const auto& word : test::wordsOf(
             u"c>http://h.org/a/c c#x>http://h.org/a/c c#!x>http://h.org/a/c#!x #x> ?r>http://h.org/a/b.html?r "
             u"/c/..>http://h.org/ c?x//y/../z>http://h.org/a/c?x//y/../z :http://i.org/>http://i.org/ "
             u"emailto:a@b.org>mailto:a@b.org EMAILTO:a@b.org>MAILTO:a@b.org feed:i.org/rss>http://i.org/rss "
             u"feed://i.org/rss>feed://i.org/rss hhttp://i.org/>http://i.org/ HHTTP://i.org/>HTTP://i.org/ "
             u"http://http://i.org/>http://i.org/ host/path>http://h.org/a/host/path ttp://i.org/>http://i.org/ "
             u"mailto://a@b.org>mailto:a@b.org mailto://> mailto:http://i.org/>http://i.org/ "
             u"mailto:a@b.org>mailto:a@b.org AIM:goim>AIM:goim irc://i/x//y>irc://i/x//y "
             u"message:%3Ca@b%3E>message:%3Ca@b%3E javascript:x()> ://x> //i.org//c/../d>http://i.org/d "
             u"https://i.org//c/./d/.>https://i.org/c/d https://i.org/a|b>https://i.org/a%7Cb https://i.org:70000/> "
             u"x1://i.org//>x1://i.org/ x-y/://i.org/>http://h.org/a/x-y/://i.org/ file:///a//b>file://a/b")) {
        const std::size_t sign = word.find(u'>');
        const String expected = sign + 1 == word.size() ? String() : String(word.substr(sign + 1));
        EXPECT_EQ(URLRelativeTo(Page, word.substr(0, sign)).absoluteString(), expected) << String(word);
    }
    const std::pair<const char16_t*, const char16_t*> spaced[] = {
        {u" \n../c//d/./e \t", u"http://h.org/c/d/e"}, {u" ", nullptr},
        {u"c d\u00E4", u"http://h.org/a/c%20d%C3%A4"}, {u"\"c%22 d", u"http://h.org/a/%22c%22%20d"},
        {u"http:// http://i.org/", u"http://i.org/"},  {u"mailto:a b", nullptr}};
    for (const auto& [link, expected] : spaced)
        EXPECT_EQ(URLRelativeTo(Page, link).absoluteString(), String(expected)) << String(link);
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
    const std::tuple<const URL&, const char16_t*, const char16_t*> cases[] = {
        {both, u"http://H.org:8/c;v?q#!x", u"http://me:p%40w@H.org:8/c;v?q#!x"},
        {both, u"//h.org/c", u"http://me:p%40w@h.org/c"},
        {both, u"https://h.org/c", u"https://h.org/c"},
        {both, u"http://i.org/c", u"http://i.org/c"},
        {both, u"c", u"http://me:p%40w@h.org/a/c"},
        {user, u"http://h.org/c", u"http://h.org/c"}};
    for (const auto& [base, link, expected] : cases)
        EXPECT_EQ(URLRelativeTo(base, link).absoluteString(), expected) << String(link);
}

TEST(RelativeURLs, TakesPathsOnAFileBase) {
    const URL base = URL::URLWithString(u"file:///a/b%20c/d.html");
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"e", u"/a/b c/e"},    {u"../e/./f", u"/a/e/f"}, {u"/e//f", u"/e/f"},        {u"e#x", u"/a/b c/e#x"},
        {u"../../../e", u"/e"}, {u"../../../..", u"/"},   {u"a%20b", u"/a/b c/a%20b"}};
    for (const auto& [link, path] : cases) EXPECT_EQ(URLRelativeTo(base, link).path(), path) << String(link);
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
