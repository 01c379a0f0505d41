#include "app/form_font.hpp"

#include <QFontDatabase>
#include <QString>
#include <QStringList>
#include <array>

namespace rozuduzod {
namespace {

constexpr int kFontPixelHeight = 12;

// The typeface the window was designed with, under its Japanese and its English name; then Mona,
// a proportional Gothic face with the same character widths, so that texts fill the grid's cells
// as designed (four digits of a record number in the narrowest column); then IPA's proportional
// Gothic face.
const std::array<QString, 4> kFaces = {QStringLiteral("ＭＳ Ｐゴシック"),
                                       QStringLiteral("MS PGothic"), QStringLiteral("Mona"),
                                       QStringLiteral("IPAPGothic")};

// The first of the faces that is installed; empty when none is. Only that face is asked for:
// asking for a face that is not there, or for more than one, has the font configuration search
// for stand-ins for every script shown, which was a third of the window's start-up; a character
// the face lacks still finds one.
QString InstalledFace() {
    const QStringList installed = QFontDatabase::families();
    for (const QString& face : kFaces) {
        if (installed.contains(face, Qt::CaseInsensitive)) {
            return face;
        }
    }
    return {};
}

}  // namespace

QFont FormFont() {
    QFont font;
    // Without any of the faces, the font configuration's choice of a sans-serif face stands in.
    if (const QString face = InstalledFace(); !face.isEmpty()) {
        font.setFamily(face);
    }
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(kFontPixelHeight);
    // Crisp, as the design's face was drawn at this size; smoothed, a small face's full stop
    // blurs into a comma, and decimal numbers are what the grid shows most.
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

}  // namespace rozuduzod
