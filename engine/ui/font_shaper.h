#pragma once
// Text labels laid out with TrueType fonts: the TextShaper the game installs at start-up,
//   engine::SetTextShaper(std::make_unique<engine::FontShaper>(resourcesDir));
// Font resource names map to files: "" is the default font (DefaultFontPath), "regular"
// and "bold" are the DejaVu faces, any other name is <resourcesDir>/<name>.ttf. A name
// that does not load logs one warning and uses the default font; with no font at all,
// labels fall back to the built-in fixed-advance stand-in.

#include "engine/ui/text_shaper.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Font;

class FontShaper : public TextShaper {
public:
    /// `resourcesDir` is where named .ttf files are looked up; empty: built-in names only.
    explicit FontShaper(std::string resourcesDir = "");
    ~FontShaper() override;

    void Layout(const TextLayoutParams& params, std::vector<TextGlyph>& out) const override;
    Vec2 Measure(const TextLayoutParams& params) const override;
    int BestFit(const TextLayoutParams& params, int minSize, int maxSize) const override;

    /// The font a label with this font name uses (loaded on first use), or null when not
    /// even the default font loads. Lives as long as this shaper; the renderer reads its
    /// atlas for draw items of kind Text.
    const Font* FontFor(std::string_view name) const;

private:
    std::string resourcesDir_;
    // Loaded fonts by file path, and the path each name resolved to.
    mutable std::map<std::string, std::unique_ptr<Font>, std::less<>> byPath_;
    mutable std::map<std::string, std::string, std::less<>> pathOfName_;
};

}  // namespace engine
