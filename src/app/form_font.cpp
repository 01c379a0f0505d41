#include "form_font.hpp"

#include <QStringList>

namespace rozuduzod {
namespace {

constexpr int kFontPixelHeight = 12;

// The typeface the window was designed with; then Mona, a proportional Gothic face with the same
// character widths, so that texts fill the grid's cells as designed (four digits of a record
// number in the narrowest column); then IPA's proportional Gothic face. Without any of them the
// style hint lets the font configuration's own choice of a sans-serif face for Japanese stand in.
// Naming the faces costs nothing at start-up, where searching the font database for Japanese
// faces would load all of it.
const QStringList& FormFontFamilies() {
    static const QStringList families = {QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("Mona"),
                                         QStringLiteral("IPAPGothic")};
    return families;
}

}  // namespace

QFont FormFont() {
    QFont font;
    font.setFamilies(FormFontFamilies());
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(kFontPixelHeight);
    // Crisp, as the design's face was drawn at this size; smoothed, a small face's full stop
    // blurs into a comma, and decimal numbers are what the grid shows most.
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

}  // namespace rozuduzod
