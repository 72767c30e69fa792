// Renders every SVG picture source of a folder to a PNG of the SVG's own size in another folder,
// and to one of twice that size ("@2x"), which Qt picks on screens of twice the density.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextStream>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc != 3) {
        err << "usage: brivane_render_pictures SVG_FOLDER PNG_FOLDER\n";
        return 2;
    }
    const QDir source(QString::fromLocal8Bit(argv[1]));
    const QDir target(QString::fromLocal8Bit(argv[2]));
    int failures = 0;
    for (const QString& name : source.entryList({"*.svg"}, QDir::Files, QDir::Name)) {
        QSvgRenderer svg(source.filePath(name));
        if (!svg.isValid()) {
            err << "cannot read " << name << "\n";
            ++failures;
            continue;
        }
        QString png = name;
        png.chop(4); // ".svg"
        for (const int scale : {1, 2}) {
            QImage image(svg.defaultSize() * scale, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::TextAntialiasing);
            svg.render(&painter);
            painter.end();
            const QString file = png + (scale == 1 ? QString() : QStringLiteral("@%1x").arg(scale)) + ".png";
            if (!image.save(target.filePath(file))) {
                err << "cannot write " << file << "\n";
                ++failures;
            }
        }
    }
    return failures == 0 ? 0 : 1;
}
