#pragma once
// An interface text label: text, font, size, best fit, alignment and colour. Its glyphs are
// laid out by the active TextShaper into its rectangle and become a vertex stream (two
// triangles a glyph) that mesh effects such as Outline and Shadow rewrite.

#include "engine/ui/graphic.h"
#include "engine/ui/text_shaper.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };

class Text : public Graphic {
public:
    Text();

    // color (default dark grey) and raycastTarget (default false) come from Graphic.
    std::string text;
    std::string font;   ///< Resource name of a font; empty for the default font.
    int fontSize = 32;  ///< Canvas units (pixels at the reference resolution), 1..1000.
    /// Picks the largest size in resizeTextMinSize..resizeTextMaxSize that fits the rect.
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 60;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    float lineSpacing = 1;  ///< Factor on the font's line height.
    /// Wrap breaks lines at the rect width; Overflow keeps them whole. Lines that do not fit
    /// the height overflow it (they are not clipped).
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;

    /// The size the layout uses: the best-fit choice when best fit is on, else fontSize
    /// (clamped). Lays the text out now if anything changed since the last layout.
    int fontSizeUsedForBestFit() const;
    /// Width and height the text needs at fontSize with no wrapping, canvas units.
    Vec2 preferredSize() const;

    void PopulateMesh(const Rect& rect, VertexStream& out) override;
    bool AddMeshKey(MeshKey& key) const override;
    void SetVerticesDirty() override { cacheValid_ = false; }

private:
    struct LayoutKey {
        std::string text, font;
        int fontSize, minSize, maxSize;
        bool bestFit, wrap;
        TextAnchor alignment;
        float lineSpacing;
        Vec2 box;
        uint64_t shaper;
        bool operator==(const LayoutKey&) const = default;
    };
    LayoutKey KeyFor(Vec2 box) const;
    /// Brings the cached glyphs up to date for a rectangle of size `box`.
    void UpdateLayout(Vec2 box) const;

    mutable LayoutKey key_{};
    mutable bool cacheValid_ = false;
    mutable int usedSize_ = 0;
    mutable std::vector<TextGlyph> glyphs_;
};

}  // namespace engine
