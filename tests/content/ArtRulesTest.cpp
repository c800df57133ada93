// Rules the shipped pictures keep so they rasterise the same every time: the image library's SVG
// rasteriser reads memory it never set for a dash pattern on a closed outline (a circle, an
// ellipse, a rectangle, a closed path), so such a picture came out differently run to run. Dashed
// outlines are drawn as separate strokes instead.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace {

TEST(ArtRulesTest, NoDashPatternOnAClosedOutline) {
    const std::filesystem::path art = std::filesystem::path(SB_SOURCE_DIR) / "content" / "art";
    const std::regex element(R"(<(circle|ellipse|rect|polygon|path)\b[^>]*>)");
    std::vector<std::string> offenders;
    int pictures = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(art)) {
        if (entry.path().extension() != ".svg") continue;
        ++pictures;
        std::ifstream in(entry.path());
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (text.find("stroke-dasharray") == std::string::npos) continue;
        for (std::sregex_iterator it(text.begin(), text.end(), element), end; it != end; ++it) {
            const std::string tag = it->str();
            if (tag.find("stroke-dasharray") == std::string::npos) continue;
            const std::string kind = (*it)[1];
            const bool closed = kind != "path" || std::regex_search(tag, std::regex(R"(d="[^"]*[zZ])"));
            if (closed) offenders.push_back(entry.path().lexically_relative(art).string() + ": " + tag);
        }
    }
    EXPECT_GT(pictures, 100) << "the art folder was not found at " << art;
    EXPECT_TRUE(offenders.empty()) << offenders.size()
                                   << " dashed closed outline(s), the first: " << offenders.front();
}

} // namespace
