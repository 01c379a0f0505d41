#include "app/form_font.hpp"

#include <QFontDatabase>
#include <QString>
#include <QStringList>
#include <string_view>

#include "form/form_facts.hpp"

namespace rozuduzod {
namespace {

// A face of the form's facts, as Qt names it.
QString FaceName(std::string_view face) {
    return QString::fromUtf8(face.data(), static_cast<qsizetype>(face.size()));
}

// The first of the faces that is installed; empty when none is. Only that face is asked for:
// asking for a face that is not there, or for more than one, has the font configuration search
// for stand-ins for every script shown, which was a third of the window's start-up; a character
// the face lacks still finds one.
QString InstalledFace() {
    const QStringList installed = QFontDatabase::families();
    for (const std::string_view face : form::kFontFaces) {
        if (installed.contains(FaceName(face), Qt::CaseInsensitive)) {
            return FaceName(face);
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
    font.setPixelSize(form::kFontPixelHeight);
    // Crisp, as the design's face was drawn at this size; smoothed, a small face's full stop
    // blurs into a comma, and decimal numbers are what the grid shows most.
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

}  // namespace rozuduzod
