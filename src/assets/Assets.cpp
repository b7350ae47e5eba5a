#include "Assets.h"

#include <QFontDatabase>
#include <QResource>
#include <QStringList>
#include <QtDebug>

namespace Assets {

namespace {

const QStringList& embeddedFonts() {
    static const QStringList fonts = {
        QStringLiteral(":/fonts/MaterialIcons-Regular.ttf"), QStringLiteral(":/fonts/Shabnam.ttf"),
        QStringLiteral(":/fonts/Shabnam-Thin.ttf"),          QStringLiteral(":/fonts/Shabnam-Light.ttf"),
        QStringLiteral(":/fonts/Shabnam-Medium.ttf"),        QStringLiteral(":/fonts/Shabnam-Bold.ttf"),
    };
    return fonts;
}

} // namespace

void registerFonts() {
    // Adding the same file twice would list each face twice in the database.
    static bool registered = false;
    if (registered)
        return;
    registered = true;

    for (const QString& font : embeddedFonts()) {
        // Stored uncompressed, the font is read in place from the program's image: only the
        // pages the glyphs come from are ever loaded, and no copy is made on the heap.
        const QResource resource(font);
        const int id = resource.compressionAlgorithm() == QResource::NoCompression
                           ? QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(
                                 reinterpret_cast<const char*>(resource.data()), resource.size()))
                           : QFontDatabase::addApplicationFont(font);
        if (id < 0)
            qWarning().noquote() << "Could not load the embedded font" << font;
    }
}

QString materialIconsFamily() {
    return QStringLiteral("Material Icons");
}

QString textFamily() {
    return QStringLiteral("Shabnam");
}

} // namespace Assets
