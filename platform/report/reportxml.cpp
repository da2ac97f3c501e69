/*
 * Converts a report design to and from this system's XML form, and reads or writes it as a file.
 * Writing emits a root element that carries a format marker and the design name, then one page
 * element, then one band element per band, each holding one element per object. An object's
 * attributes depend on its kind, and its element content is either memo text or a base64 PNG.
 * Reading mirrors this. Missing or unreadable attributes get fallback values, unknown elements are
 * skipped, and the design is built in a local copy that reaches the caller only when no reason for
 * failure was found.
 */
#include "platform/report/reportxml.h"

#include "platform/report/crosstab.h"

#include <QBuffer>
#include <QFile>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace Platform {

namespace {

// Root element name and the value of its "format" attribute; designFromXml refuses bytes whose
// first element differs in either.
const QString kRoot = QStringLiteral("report");
const QString kFormat = QStringLiteral("kv-report");

QString number(double value) {
    return QString::number(value, 'g', 10);
}

// Produces one horizontal and one vertical word joined by a comma. Center is tested before right
// and justify, so when several horizontal flags are set the first match wins, and with none of
// them the word stays "left". Vertically, neither top nor bottom gives "vcenter", so
// Qt::AlignRight alone writes "right,vcenter".
QString alignmentText(Qt::Alignment alignment) {
    QString horizontal = QStringLiteral("left");
    if (alignment & Qt::AlignHCenter)
        horizontal = QStringLiteral("center");
    else if (alignment & Qt::AlignRight)
        horizontal = QStringLiteral("right");
    else if (alignment & Qt::AlignJustify)
        horizontal = QStringLiteral("justify");
    QString vertical = QStringLiteral("vcenter");
    if (alignment & Qt::AlignTop)
        vertical = QStringLiteral("top");
    else if (alignment & Qt::AlignBottom)
        vertical = QStringLiteral("bottom");
    return horizontal + QLatin1Char(',') + vertical;
}

// Takes the words in any order and with spaces around them, and ignores unknown ones; each known
// word ORs in its flag.
Qt::Alignment alignmentFromText(const QString& text) {
    Qt::Alignment alignment;
    const QStringList parts = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        const QString p = part.trimmed();
        if (p == QLatin1String("left"))
            alignment |= Qt::AlignLeft;
        else if (p == QLatin1String("center"))
            alignment |= Qt::AlignHCenter;
        else if (p == QLatin1String("right"))
            alignment |= Qt::AlignRight;
        else if (p == QLatin1String("justify"))
            alignment |= Qt::AlignJustify;
        else if (p == QLatin1String("top"))
            alignment |= Qt::AlignTop;
        else if (p == QLatin1String("vcenter"))
            alignment |= Qt::AlignVCenter;
        else if (p == QLatin1String("bottom"))
            alignment |= Qt::AlignBottom;
    }
    // Whatever the text held, the result ends with at least one horizontal and one vertical flag:
    // "" reads as left and vcenter, and "top" reads as left and top.
    if (!(alignment & Qt::AlignHorizontal_Mask))
        alignment |= Qt::AlignLeft;
    if (!(alignment & Qt::AlignVertical_Mask))
        alignment |= Qt::AlignVCenter;
    return alignment;
}

// One letter per side in the fixed order l, t, r, b; no sides gives an empty string, and
// writeObject then omits the attribute.
QString frameText(int frame) {
    QString text;
    if (frame & FrameLeft)
        text += QLatin1Char('l');
    if (frame & FrameTop)
        text += QLatin1Char('t');
    if (frame & FrameRight)
        text += QLatin1Char('r');
    if (frame & FrameBottom)
        text += QLatin1Char('b');
    return text;
}

// Only whether each letter is present counts, so order and repeats do not matter: "bl" gives left
// and bottom, and an empty or missing attribute gives FrameNone.
int frameFromText(const QString& text) {
    int frame = FrameNone;
    if (text.contains(QLatin1Char('l')))
        frame |= FrameLeft;
    if (text.contains(QLatin1Char('t')))
        frame |= FrameTop;
    if (text.contains(QLatin1Char('r')))
        frame |= FrameRight;
    if (text.contains(QLatin1Char('b')))
        frame |= FrameBottom;
    return frame;
}

// Element name for each kind, matching the tag tests in readBand; the return after the switch
// covers a value outside the four enumerators.
const char* objectTag(ObjectKind kind) {
    switch (kind) {
    case ObjectKind::Memo:
        return "memo";
    case ObjectKind::Line:
        return "line";
    case ObjectKind::Picture:
        return "picture";
    case ObjectKind::CrossTab:
        return "crosstab";
    }
    return "memo";
}

// Geometry and frame go out for every kind, font only for memos and cross tabs, alignment, sizing
// flags, format and colours only for memos, and cell width only for cross tabs. Boolean flags are
// written only when set, because readObject treats a missing one as false.
void writeObject(QXmlStreamWriter& xml, const ReportObject& object) {
    xml.writeStartElement(QLatin1String(objectTag(object.kind)));
    xml.writeAttribute(QStringLiteral("name"), object.name);
    xml.writeAttribute(QStringLiteral("x"), number(object.rect.x()));
    xml.writeAttribute(QStringLiteral("y"), number(object.rect.y()));
    xml.writeAttribute(QStringLiteral("w"), number(object.rect.width()));
    xml.writeAttribute(QStringLiteral("h"), number(object.rect.height()));
    if (!object.visible)
        xml.writeAttribute(QStringLiteral("visible"), QStringLiteral("false"));
    if (object.kind == ObjectKind::Memo || object.kind == ObjectKind::CrossTab) {
        xml.writeAttribute(QStringLiteral("font"), object.font.family());
        // A pixel size, when set, is written in place of the point size, so the font reads back in
        // the unit it was given.
        if (object.font.pixelSize() > 0)
            xml.writeAttribute(QStringLiteral("pixels"), QString::number(object.font.pixelSize()));
        else
            xml.writeAttribute(QStringLiteral("points"), number(object.font.pointSizeF()));
        if (object.font.bold())
            xml.writeAttribute(QStringLiteral("bold"), QStringLiteral("true"));
        if (object.font.italic())
            xml.writeAttribute(QStringLiteral("italic"), QStringLiteral("true"));
        if (object.font.underline())
            xml.writeAttribute(QStringLiteral("underline"), QStringLiteral("true"));
    }
    if (object.kind == ObjectKind::Memo) {
        xml.writeAttribute(QStringLiteral("align"), alignmentText(object.alignment));
        if (object.wordWrap)
            xml.writeAttribute(QStringLiteral("wrap"), QStringLiteral("true"));
        if (object.autoWidth)
            xml.writeAttribute(QStringLiteral("autowidth"), QStringLiteral("true"));
        if (object.canGrow)
            xml.writeAttribute(QStringLiteral("cangrow"), QStringLiteral("true"));
        if (!object.displayFormat.isEmpty())
            xml.writeAttribute(QStringLiteral("format"), object.displayFormat);
        xml.writeAttribute(QStringLiteral("color"), object.textColor.name());
        // An invalid fill is left out, so reading leaves the object's fill as a default
        // ReportObject holds it.
        if (object.fill.isValid())
            xml.writeAttribute(QStringLiteral("fill"), object.fill.name());
    }
    if (object.kind == ObjectKind::CrossTab)
        xml.writeAttribute(QStringLiteral("cellwidth"), number(object.maxCellWidth));
    if (object.frame != FrameNone)
        xml.writeAttribute(QStringLiteral("frame"), frameText(object.frame));
    xml.writeAttribute(QStringLiteral("framewidth"), number(object.frameWidth));
    xml.writeAttribute(QStringLiteral("framecolor"), object.frameColor.name());
    // Memo text becomes the element's character content and a picture its PNG bytes in base64;
    // lines, cross tabs and null pictures get no content.
    if (object.kind == ObjectKind::Memo) {
        xml.writeCharacters(object.text);
    } else if (object.kind == ObjectKind::Picture && !object.picture.isNull()) {
        // Encodes into an in-memory buffer so that the image can be written inline as text.
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        object.picture.save(&buffer, "PNG");
        xml.writeCharacters(QString::fromLatin1(png.toBase64()));
    }
    xml.writeEndElement();
}

// Only the exact text "true" counts; a missing attribute or any other value is false.
bool flag(const QXmlStreamAttributes& attributes, const char* name) {
    return attributes.value(QLatin1String(name)) == QLatin1String("true");
}

// A missing or non-numeric attribute yields the fallback; for example, real(a, "height", 20)
// returns 20 for height="abc".
double real(const QXmlStreamAttributes& attributes, const char* name, double fallback = 0) {
    bool ok = false;
    const double value = attributes.value(QLatin1String(name)).toDouble(&ok);
    return ok ? value : fallback;
}

// Fills object from the current start element's attributes, then consumes the element up to its
// end tag, so the caller's next readNextStartElement finds the following sibling. It returns false
// only when the reader has hit an XML error.
bool readObject(QXmlStreamReader& xml, ObjectKind kind, ReportObject* object) {
    const QXmlStreamAttributes a = xml.attributes();
    object->kind = kind;
    object->name = a.value(QLatin1String("name")).toString();
    object->rect = QRectF(real(a, "x"), real(a, "y"), real(a, "w"), real(a, "h"));
    // Visible unless the attribute is exactly "false", the counterpart of the writer, which writes
    // it only for hidden objects.
    object->visible = a.value(QLatin1String("visible")) != QLatin1String("false");
    if (kind == ObjectKind::Memo || kind == ObjectKind::CrossTab) {
        // A "pixels" attribute that is present but unreadable gives 13 pixels; without it, the
        // size comes from "points", defaulting to 10.
        QFont font(a.value(QLatin1String("font")).toString());
        if (a.hasAttribute(QLatin1String("pixels")))
            font.setPixelSize(int(real(a, "pixels", 13)));
        else
            font.setPointSizeF(real(a, "points", 10));
        font.setBold(flag(a, "bold"));
        font.setItalic(flag(a, "italic"));
        font.setUnderline(flag(a, "underline"));
        object->font = font;
    }
    // These are read for every kind although only memos write them, so other kinds get left and
    // vcenter and false flags.
    object->alignment = alignmentFromText(a.value(QLatin1String("align")).toString());
    object->wordWrap = flag(a, "wrap");
    object->autoWidth = flag(a, "autowidth");
    object->canGrow = flag(a, "cangrow");
    object->displayFormat = a.value(QLatin1String("format")).toString();
    // Colours are assigned only when present, so objects without them keep the values a default
    // ReportObject has.
    if (a.hasAttribute(QLatin1String("color")))
        object->textColor = QColor(a.value(QLatin1String("color")).toString());
    if (a.hasAttribute(QLatin1String("fill")))
        object->fill = QColor(a.value(QLatin1String("fill")).toString());
    object->frame = frameFromText(a.value(QLatin1String("frame")).toString());
    object->frameWidth = real(a, "framewidth", 1);
    if (a.hasAttribute(QLatin1String("framecolor")))
        object->frameColor = QColor(a.value(QLatin1String("framecolor")).toString());
    if (kind == ObjectKind::CrossTab) {
        object->maxCellWidth = real(a, "cellwidth", 200);
        // A cross tab starts with a fresh, empty data block; the file holds only its layout.
        object->crossTab = std::make_shared<CrossTabData>();
    }
    // Text inside nested child elements is skipped, and the reader ends on this element's end tag.
    const QString content = xml.readElementText(QXmlStreamReader::SkipChildElements);
    if (kind == ObjectKind::Memo)
        object->text = content;
    else if (kind == ObjectKind::Picture && !content.isEmpty())
        object->picture = QImage::fromData(QByteArray::fromBase64(content.toLatin1()), "PNG");
    return !xml.hasError();
}

// On an unknown kind name, sets *error and returns at once without consuming the band, and
// designFromXml then stops reading. Unknown child tags are skipped, and an object that fails to
// read ends the loop, with the reader's error state deciding the result.
bool readBand(QXmlStreamReader& xml, ReportBand* band, QString* error) {
    const QXmlStreamAttributes a = xml.attributes();
    bool ok = false;
    band->kind = bandKindFromName(a.value(QLatin1String("kind")).toString(), &ok);
    if (!ok) {
        *error = QStringLiteral("未知的带区类型: %1").arg(a.value(QLatin1String("kind")));
        return false;
    }
    band->name = a.value(QLatin1String("name")).toString();
    band->height = real(a, "height", 20);
    band->dataSet = a.value(QLatin1String("dataset")).toString();
    band->linkField = a.value(QLatin1String("link")).toString();
    band->condition = a.value(QLatin1String("condition")).toString();
    // Returns false at the band's end tag, which ends the loop with the reader past the band.
    while (xml.readNextStartElement()) {
        const auto tag = xml.name();
        ObjectKind kind;
        if (tag == QLatin1String("memo"))
            kind = ObjectKind::Memo;
        else if (tag == QLatin1String("line"))
            kind = ObjectKind::Line;
        else if (tag == QLatin1String("picture"))
            kind = ObjectKind::Picture;
        else if (tag == QLatin1String("crosstab"))
            kind = ObjectKind::CrossTab;
        else {
            xml.skipCurrentElement();
            continue;
        }
        ReportObject object;
        if (!readObject(xml, kind, &object))
            break;
        band->objects.append(object);
    }
    return !xml.hasError();
}

} // namespace

// Writes bands in the design's order, so reading yields them in the same order. The "version"
// attribute is written, but designFromXml does not check it.
QByteArray designToXml(const ReportDesign& design) {
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(kRoot);
    xml.writeAttribute(QStringLiteral("format"), kFormat);
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1"));
    xml.writeAttribute(QStringLiteral("name"), design.name);
    const ReportPageSetup& page = design.page;
    xml.writeStartElement(QStringLiteral("page"));
    xml.writeAttribute(QStringLiteral("width"), number(page.widthMm));
    xml.writeAttribute(QStringLiteral("height"), number(page.heightMm));
    xml.writeAttribute(QStringLiteral("orientation"), page.orientation == QPageLayout::Landscape
                                                          ? QStringLiteral("landscape")
                                                          : QStringLiteral("portrait"));
    xml.writeAttribute(QStringLiteral("left"), number(page.marginsMm.left()));
    xml.writeAttribute(QStringLiteral("top"), number(page.marginsMm.top()));
    xml.writeAttribute(QStringLiteral("right"), number(page.marginsMm.right()));
    xml.writeAttribute(QStringLiteral("bottom"), number(page.marginsMm.bottom()));
    xml.writeAttribute(QStringLiteral("titlebeforeheader"),
                       page.titleBeforeHeader ? QStringLiteral("true") : QStringLiteral("false"));
    // An empty printer name is omitted and reads back as empty.
    if (!page.printerName.isEmpty())
        xml.writeAttribute(QStringLiteral("printer"), page.printerName);
    xml.writeAttribute(QStringLiteral("copies"), QString::number(page.copies));
    xml.writeEndElement();
    for (const ReportBand& band : design.bands) {
        xml.writeStartElement(QStringLiteral("band"));
        xml.writeAttribute(QStringLiteral("kind"), bandKindName(band.kind));
        xml.writeAttribute(QStringLiteral("name"), band.name);
        xml.writeAttribute(QStringLiteral("height"), number(band.height));
        if (!band.dataSet.isEmpty())
            xml.writeAttribute(QStringLiteral("dataset"), band.dataSet);
        if (!band.linkField.isEmpty())
            xml.writeAttribute(QStringLiteral("link"), band.linkField);
        if (!band.condition.isEmpty())
            xml.writeAttribute(QStringLiteral("condition"), band.condition);
        for (const ReportObject& object : band.objects)
            writeObject(xml, object);
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

// Builds into a local result and assigns *design only when no reason was found: wrong root or
// format, an unknown band kind, or an error from the XML reader.
bool designFromXml(const QByteArray& bytes, ReportDesign* design, QString* error) {
    QString reason;
    QXmlStreamReader xml(bytes);
    ReportDesign result;
    if (!xml.readNextStartElement() || xml.name() != kRoot ||
        xml.attributes().value(QLatin1String("format")) != kFormat) {
        reason = QStringLiteral("不是本系统的报表文件");
    } else {
        result.name = xml.attributes().value(QLatin1String("name")).toString();
        // Stops at the first reason, which readBand sets for an unknown band kind.
        while (reason.isEmpty() && xml.readNextStartElement()) {
            const QXmlStreamAttributes a = xml.attributes();
            if (xml.name() == QLatin1String("page")) {
                ReportPageSetup& page = result.page;
                page.widthMm = real(a, "width", 210);
                page.heightMm = real(a, "height", 297);
                page.orientation = a.value(QLatin1String("orientation")) == QLatin1String("landscape")
                                       ? QPageLayout::Landscape
                                       : QPageLayout::Portrait;
                // Missing page values default to 210 by 297 mm with 10 mm margins.
                page.marginsMm = QMarginsF(real(a, "left", 10), real(a, "top", 10), real(a, "right", 10),
                                           real(a, "bottom", 10));
                page.titleBeforeHeader =
                    a.value(QLatin1String("titlebeforeheader")) != QLatin1String("false");
                page.printerName = a.value(QLatin1String("printer")).toString();
                // The count is truncated and kept at least 1: "0" or "-3" give 1, "2.7" gives 2.
                page.copies = std::max(1, int(real(a, "copies", 1)));
                xml.skipCurrentElement();
            } else if (xml.name() == QLatin1String("band")) {
                ReportBand band;
                // A band that fails only with an XML error leaves no reason; the loop then ends
                // because the reader is in error, and the check below supplies the reader's
                // message.
                if (readBand(xml, &band, &reason))
                    result.bands.append(band);
            } else {
                xml.skipCurrentElement();
            }
        }
        if (reason.isEmpty() && xml.hasError())
            reason = xml.errorString();
    }
    if (!reason.isEmpty()) {
        if (error)
            *error = reason;
        return false;
    }
    *design = result;
    return true;
}

// QSaveFile writes to a temporary file and replaces the target only on commit, so a failed open,
// write or commit leaves any existing file unchanged.
bool saveDesign(const QString& path, const ReportDesign& design, QString* error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(designToXml(design)) < 0 || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

// Reads the whole file and hands it to designFromXml, which supplies the reason for content
// errors; an open failure reports QFile's message.
bool loadDesign(const QString& path, ReportDesign* design, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return designFromXml(file.readAll(), design, error);
}

} // namespace Platform
