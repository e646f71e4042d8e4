/*
 * Turns the JSON text of a report template into a Report_Template, or into a message that says
 * what is wrong and where. Parse_Report_Template checks the size and syntax, then Read_Template
 * walks the sections, each through an Object_Reader that knows its allowed members, and
 * Check_Field_Names compares the fields used with those the program fills. Faults below the syntax
 * level are thrown by Fail and caught in Parse_Report_Template, so reading stops at the first one
 * and no half-read template gets out. Defaults flow downwards: the report-wide font is read first
 * and the sections override what is derived from it.
 */
#include "report/engine/report_template.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QSet>
#include <QSizeF>

#include <algorithm>
#include <stdexcept>

#include "report/engine/template_guide.h"

namespace {

const QString Format_Marker = QStringLiteral("corvane-report");
constexpr int Max_Columns = 50;
constexpr int Max_Header_Items = 200;
// Upper limit for custom paper, and for column and chart sizes too.
constexpr double Max_Page_Mm = 2000;

// A fault in the template; the reader turns it into the message of the result.
struct Template_Fault : std::runtime_error {
    // Stored as UTF-8, which Parse_Report_Template turns back with fromStdString; the Chinese text
    // survives the trip only while both ends use the same encoding.
    explicit Template_Fault(const QString& text) : std::runtime_error(text.toStdString()) {}
};

// Being noreturn, it can end functions such as Read_Align and Read_Paper in place of a return
// value.
[[noreturn]] void Fail(const QString& text) { throw Template_Fault(text); }

// Builds the member names shown in messages: "page" and "paper" give "page.paper", while a member
// of the root, whose path is empty, is just "version".
QString Path_Of(const QString& parent, const QString& key)
{
    return parent.isEmpty() ? key : parent + QLatin1Char('.') + key;
}

// Typed access to the members of one JSON object, refusing unknown members so a misspelt key is
// reported instead of silently ignored.
class Object_Reader {
public:
    // Checks the names at once, so an unknown member is reported before any value of the object is
    // looked at. The object is kept by reference and must outlive the reader; callers therefore
    // put the result of Child in a named variable or a parameter first.
    Object_Reader(const QJsonObject& object, QString path, QStringList known)
        : Object(object), Path(std::move(path))
    {
        for (auto it = object.begin(); it != object.end(); ++it)
            if (!known.contains(it.key()))
                Fail(QStringLiteral("未知的成员 \"%1\"").arg(Path_Of(Path, it.key())));
    }

    // True for a member written as null as well, which the typed getters then refuse as the wrong
    // type: null is not a way to ask for the default.
    bool Has(const QString& key) const { return Object.contains(key); }
    QString Member(const QString& key) const { return Path_Of(Path, key); }

    // The fallback is for a missing member only. An empty text that is written out is returned as
    // it is.
    QString Text(const QString& key, const QString& fallback = {}) const
    {
        if (!Has(key))
            return fallback;
        const QJsonValue value = Object.value(key);
        if (!value.isString())
            Fail(QStringLiteral("\"%1\" 应为文本").arg(Member(key)));
        return value.toString();
    }

    // Both limits are inclusive and apply to a written value only; the fallback is returned
    // unchecked. Read_Chart uses this: its width fallback 0 lies outside 30 to 2000, so a 0 there
    // can only mean that width_mm was left out.
    double Number(const QString& key, double fallback, double low, double high) const
    {
        if (!Has(key))
            return fallback;
        const QJsonValue value = Object.value(key);
        if (!value.isDouble())
            Fail(QStringLiteral("\"%1\" 应为数值").arg(Member(key)));
        const double number = value.toDouble();
        if (!(number >= low && number <= high))
            Fail(QStringLiteral("\"%1\" 的值 %2 超出范围（%3 到 %4）")
                     .arg(Member(key)).arg(number).arg(low).arg(high));
        return number;
    }

    bool Flag(const QString& key, bool fallback) const
    {
        if (!Has(key))
            return fallback;
        const QJsonValue value = Object.value(key);
        if (!value.isBool())
            Fail(QStringLiteral("\"%1\" 应为 true 或 false").arg(Member(key)));
        return value.toBool();
    }

    // A missing section gives an empty object, so the section readers need no special case: they
    // run on it and each member takes its default.
    QJsonObject Child(const QString& key) const
    {
        if (!Has(key))
            return {};
        const QJsonValue value = Object.value(key);
        if (!value.isObject())
            Fail(QStringLiteral("\"%1\" 应为对象 {...}").arg(Member(key)));
        return value.toObject();
    }

    QJsonArray List(const QString& key) const
    {
        if (!Has(key))
            return {};
        const QJsonValue value = Object.value(key);
        if (!value.isArray())
            Fail(QStringLiteral("\"%1\" 应为数组 [...]").arg(Member(key)));
        return value.toArray();
    }

    // Open to Read_Paper, which has to look at the raw value because "paper" may be a text or an
    // object.
    const QJsonObject& Object;
    // Where the object stands in the template; empty for the root only, which Read_Font relies on.
    const QString Path;
};

// The words are matched exactly, in lower case. The fallback differs by caller: columns and the
// footer are centred, page header items start at the left.
Cell_Align Read_Align(const Object_Reader& reader, Cell_Align fallback)
{
    if (!reader.Has(QStringLiteral("align")))
        return fallback;
    const QString text = reader.Text(QStringLiteral("align"));
    if (text == QLatin1String("left"))
        return Cell_Align::Left;
    if (text == QLatin1String("center"))
        return Cell_Align::Center;
    if (text == QLatin1String("right"))
        return Cell_Align::Right;
    Fail(QStringLiteral("\"%1\" 应为 \"left\"、\"center\" 或 \"right\"，而不是 \"%2\"")
             .arg(reader.Member(QStringLiteral("align")), text));
}

// Each member left out comes from the fallback, so a font can change one property alone: with a
// fallback of 10.5 pt regular, {"bold": true} gives 10.5 pt bold in the same family.
Template_Font Read_Font(const Object_Reader& parent, const QString& key, const Template_Font& fallback)
{
    if (!parent.Has(key))
        return fallback;
    const QJsonObject object = parent.Child(key);
    QStringList known{"family", "size_pt", "bold"};
    // Accepted here so the reader does not refuse it, but not stored in the font; Read_Template
    // reads it separately.
    if (parent.Path.isEmpty())
        known << QStringLiteral("latin_family");   // the report-wide font only
    const Object_Reader reader(object, parent.Member(key), known);
    Template_Font font = fallback;
    font.Family = reader.Text(QStringLiteral("family"), fallback.Family);
    font.Size_Pt = reader.Number(QStringLiteral("size_pt"), fallback.Size_Pt, 4, 72);
    font.Bold = reader.Flag(QStringLiteral("bold"), fallback.Bold);
    return font;
}

// Paper is either a known name or an object with its own width and height; without the member it
// is A4.
QPageSize Read_Paper(const Object_Reader& page)
{
    const QString key = QStringLiteral("paper");
    if (!page.Has(key))
        return QPageSize(QPageSize::A4);
    const QJsonValue value = page.Object.value(key);
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        const Object_Reader reader(object, page.Member(key), {"width_mm", "height_mm"});
        // Both must be tested for presence, because Number would return the fallback 0 without
        // checking it against the range.
        if (!reader.Has("width_mm") || !reader.Has("height_mm"))
            Fail(QStringLiteral("\"%1\" 需要 width_mm 和 height_mm").arg(page.Member(key)));
        const double width = reader.Number("width_mm", 0, 50, Max_Page_Mm);
        const double height = reader.Number("height_mm", 0, 50, Max_Page_Mm);
        // ExactMatch keeps the size as given; a fuzzy match could replace one close to a standard
        // paper by that paper.
        return QPageSize(QSizeF(width, height), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    }
    const QString name = page.Text(key);
    static const std::pair<const char*, QPageSize::PageSizeId> names[] = {
        {"A3", QPageSize::A3}, {"A4", QPageSize::A4}, {"A5", QPageSize::A5},
        {"B5", QPageSize::B5}, {"Letter", QPageSize::Letter}, {"Legal", QPageSize::Legal},
    };
    // Names are compared without regard to case, so "a4" and "LETTER" are found.
    for (const auto& [text, id] : names)
        if (name.compare(QLatin1String(text), Qt::CaseInsensitive) == 0)
            return QPageSize(id);
    Fail(QStringLiteral("未知的纸张 \"%1\"（可用 A3、A4、A5、B5、Letter、Legal，或 {\"width_mm\": …, \"height_mm\": …}）")
             .arg(name));
}

// Reads paper, orientation and margins together, since the last check needs all three.
void Read_Page(const QJsonObject& object, Report_Template& definition)
{
    const Object_Reader page(object, QStringLiteral("page"), {"paper", "orientation", "margins_mm"});
    definition.Paper = Read_Paper(page);
    const QString orientation = page.Text(QStringLiteral("orientation"), QStringLiteral("portrait"));
    if (orientation == QLatin1String("portrait"))
        definition.Orientation = QPageLayout::Portrait;
    else if (orientation == QLatin1String("landscape"))
        definition.Orientation = QPageLayout::Landscape;
    else
        Fail(QStringLiteral("\"page.orientation\" 应为 \"portrait\" 或 \"landscape\"，而不是 \"%1\"").arg(orientation));

    const QJsonObject margins = page.Child(QStringLiteral("margins_mm"));
    const Object_Reader reader(margins, QStringLiteral("page.margins_mm"), {"left", "top", "right", "bottom"});
    // The margins already in the definition serve as defaults, so a template may set just one
    // side.
    QMarginsF& m = definition.Margins_Mm;
    m.setLeft(reader.Number("left", m.left(), 0, 200));
    m.setTop(reader.Number("top", m.top(), 0, 200));
    m.setRight(reader.Number("right", m.right(), 0, 200));
    m.setBottom(reader.Number("bottom", m.bottom(), 0, 200));

    // The paper as it will lie: landscape swaps width and height, also for a custom size.
    QSizeF paper = definition.Paper.size(QPageSize::Millimeter);
    if (definition.Orientation == QPageLayout::Landscape)
        paper.transpose();
    // Leave at least 30 mm each way for the report itself.
    if (paper.width() - m.left() - m.right() < 30 || paper.height() - m.top() - m.bottom() < 30)
        Fail(QStringLiteral("页边距过大：纸张 %1×%2 mm 上没有足够的打印区域").arg(paper.width()).arg(paper.height()));
}

// The kind has no default: a missing one reads as an empty text and is refused with the rest. The
// height is 70 mm unless given.
Chart_Element Read_Chart(const Object_Reader& item)
{
    const QJsonObject object = item.Child("chart");
    const Object_Reader reader(object, item.Member("chart"), {"kind", "width_mm", "height_mm"});
    Chart_Element chart;
    const QString kind = reader.Text("kind");
    if (kind == QLatin1String("component"))
        chart.Kind = Chart_Kind::Component;
    else if (kind == QLatin1String("batch"))
        chart.Kind = Chart_Kind::Batch;
    else
        Fail(QStringLiteral("\"%1\" 应为 \"component\" 或 \"batch\"，而不是 \"%2\"").arg(reader.Member("kind"), kind));
    chart.Width_Mm = reader.Number("width_mm", 0, 30, Max_Page_Mm);
    chart.Height_Mm = reader.Number("height_mm", 70, 20, Max_Page_Mm);
    return chart;
}

// The label of a header or band item and its value, a field or a fixed text.
template <typename Item>
void Read_Label_And_Value(const Object_Reader& reader, Item& item)
{
    // A missing member becomes an empty text, so Check_Label_And_Value treats "field": "" just
    // like no field at all.
    item.Label = reader.Text("label");
    item.Field = reader.Text("field");
    item.Text = reader.Text("text");
}

// A field or a fixed text, not both; an item without any of the three shows nothing and is refused.
template <typename Item>
void Check_Label_And_Value(const QString& path, const Item& item)
{
    // A label may stand alone or go with either of the two.
    if (!item.Field.isEmpty() && !item.Text.isEmpty())
        Fail(QStringLiteral("\"%1\" 只能有 field 或 text 之一").arg(path));
    if (item.Label.isEmpty() && item.Field.isEmpty() && item.Text.isEmpty())
        Fail(QStringLiteral("\"%1\" 需要 label、field 或 text").arg(path));
}

// Fills the header block's settings and its items in the order of the template.
void Read_Header(const QJsonObject& object, Report_Template& definition)
{
    const Object_Reader header(object, QStringLiteral("header"),
                               {"every_page", "pairs_per_line", "label_width_mm", "font", "items"});
    definition.Header_Every_Page = header.Flag("every_page", false);
    // Has to be read before the items, whose span is limited by it. A fraction passes the range
    // check and is then cut, so 2.9 counts as 2.
    definition.Header_Pairs_Per_Line = int(header.Number("pairs_per_line", 2, 1, 4));
    definition.Header_Label_Width_Mm = header.Number("label_width_mm", 24, 5, 200);
    definition.Header_Font = Read_Font(header, "font", definition.Header_Font);
    const QJsonArray items = header.List("items");
    if (items.size() > Max_Header_Items)
        Fail(QStringLiteral("\"header.items\" 最多 %1 项").arg(Max_Header_Items));
    for (int i = 0; i < items.size(); ++i) {
        const QString path = QStringLiteral("header.items[%1]").arg(i);
        if (!items[i].isObject())
            Fail(QStringLiteral("\"%1\" 应为对象 {...}").arg(path));
        const QJsonObject item_object = items[i].toObject();
        const Object_Reader reader(item_object, path, {"label", "field", "text", "span", "chart"});
        Header_Item item;
        if (reader.Has("chart")) {
            // The reader's list of known members allows a chart beside the others, so the count
            // rules out the mixture: a chart item has that one member.
            if (item_object.size() != 1)
                Fail(QStringLiteral("\"%1\" 是图表，不能再有 label、field、text 或 span").arg(path));
            item.Chart = Read_Chart(reader);
            definition.Header.push_back(item);
            // A chart has no label, field or text and would be refused by the check below.
            continue;
        }
        Read_Label_And_Value(reader, item);
        // An item cannot span more pairs than a line has: with two pairs per line, a span of 3 is
        // out of range.
        item.Span = int(reader.Number("span", 1, 1, definition.Header_Pairs_Per_Line));
        Check_Label_And_Value(path, item);
        definition.Header.push_back(item);
    }
}

// Fills the table's settings and its columns from left to right. This is the one section that
// cannot be left empty.
void Read_Table(const QJsonObject& object, Report_Template& definition)
{
    const Object_Reader table(object, QStringLiteral("table"),
                              {"omit_empty_rows", "font", "header_font", "columns", "empty_text", "end_text"});
    definition.Omit_Empty_Rows = table.Flag("omit_empty_rows", false);
    definition.Empty_Text = table.Text("empty_text");
    definition.End_Text = table.Text("end_text");
    definition.Body_Font = Read_Font(table, "font", definition.Body_Font);
    definition.Table_Header_Font = Read_Font(table, "header_font", definition.Table_Header_Font);
    const QJsonArray columns = table.List("columns");
    // Covers a missing "columns" as well as an empty list, since List returns an empty array for
    // both.
    if (columns.isEmpty())
        Fail(QStringLiteral("\"table.columns\" 至少要有一列"));
    if (columns.size() > Max_Columns)
        Fail(QStringLiteral("\"table.columns\" 最多 %1 列").arg(Max_Columns));
    for (int i = 0; i < columns.size(); ++i) {
        const QString path = QStringLiteral("table.columns[%1]").arg(i);
        if (!columns[i].isObject())
            Fail(QStringLiteral("\"%1\" 应为对象 {...}").arg(path));
        const QJsonObject column_object = columns[i].toObject();
        const Object_Reader reader(column_object, path, {"title", "field", "width_mm", "align"});
        Table_Column column;
        column.Field = reader.Text("field");
        // A column needs a field, unlike a header item, which may show a fixed text.
        if (column.Field.isEmpty())
            Fail(QStringLiteral("\"%1.field\" 不能为空").arg(path));
        // Without a title the column is headed by its field name; an empty title written out
        // leaves the heading empty.
        column.Title = reader.Text("title", column.Field);
        column.Width_Mm = reader.Number("width_mm", 20, 1, Max_Page_Mm);
        column.Align = Read_Align(reader, Cell_Align::Center);
        definition.Columns.push_back(column);
    }
}

// The items of the band at the top of each page, four at most. They follow the same label, field
// and text rules as header items, but have an alignment instead of a span and cannot be charts.
void Read_Page_Header(const QJsonObject& object, Report_Template& definition)
{
    const Object_Reader band(object, QStringLiteral("page_header"), {"items", "font"});
    definition.Page_Header_Font = Read_Font(band, "font", definition.Page_Header_Font);
    const QJsonArray items = band.List("items");
    if (items.size() > 4)
        Fail(QStringLiteral("\"page_header.items\" 最多 4 项"));
    for (int i = 0; i < items.size(); ++i) {
        const QString path = QStringLiteral("page_header.items[%1]").arg(i);
        if (!items[i].isObject())
            Fail(QStringLiteral("\"%1\" 应为对象 {...}").arg(path));
        const QJsonObject item_object = items[i].toObject();
        const Object_Reader reader(item_object, path, {"label", "field", "text", "align"});
        Band_Item item;
        Read_Label_And_Value(reader, item);
        item.Align = Read_Align(reader, Cell_Align::Left);
        Check_Label_And_Value(path, item);
        definition.Page_Header.push_back(item);
    }
}

// Labels are plain texts rather than objects, so their type is checked here without a reader. No
// labels and no stamp are both allowed.
void Read_Signatures(const QJsonObject& object, Report_Template& definition)
{
    const Object_Reader signatures(object, QStringLiteral("signatures"), {"labels", "font", "stamp"});
    definition.Signature_Font = Read_Font(signatures, "font", definition.Signature_Font);
    definition.Stamp_Text = signatures.Text("stamp");
    const QJsonArray labels = signatures.List("labels");
    if (labels.size() > 8)
        Fail(QStringLiteral("\"signatures.labels\" 最多 8 项"));
    for (int i = 0; i < labels.size(); ++i) {
        if (!labels[i].isString())
            Fail(QStringLiteral("\"signatures.labels[%1]\" 应为文本").arg(i));
        definition.Signatures << labels[i].toString();
    }
}

// 1-based line and column (in characters) of a byte offset into UTF-8 text.
std::pair<int, int> Line_And_Column(const QByteArray& bytes, int offset)
{
    int line = 1, column = 1;
    // An offset outside the text is brought to its nearest end, so the loop cannot read past the
    // bytes.
    const int end = std::min<int>(std::max(offset, 0), bytes.size());
    for (int i = 0; i < end; ++i) {
        const unsigned char byte = static_cast<unsigned char>(bytes[i]);
        if (byte == '\n') {
            ++line;
            column = 1;
        } else if ((byte & 0xC0) != 0x80) {
            // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted, so a
            // Chinese character of three bytes moves the column by one.
            ++column;
        }
    }
    return {line, column};
}

// The four characters JSON allows between tokens; other kinds of space are not blanks here.
bool Is_Json_Blank(char byte)
{
    return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\r';
}

// The reader's fault in the template author's words.
QString Json_Fault_Text(QJsonParseError::ParseError error)
{
    switch (error) {
    case QJsonParseError::UnterminatedObject: return QStringLiteral("对象没有结束，缺少逗号或 \"}\"");
    case QJsonParseError::MissingNameSeparator: return QStringLiteral("成员名后缺少冒号 \":\"");
    case QJsonParseError::UnterminatedArray: return QStringLiteral("数组没有结束，缺少逗号或 \"]\"");
    case QJsonParseError::MissingValueSeparator: return QStringLiteral("缺少逗号 \",\"");
    case QJsonParseError::IllegalValue: return QStringLiteral("不是合法的值");
    case QJsonParseError::TerminationByNumber: return QStringLiteral("文件在数字之后意外结束");
    case QJsonParseError::IllegalNumber: return QStringLiteral("不是合法的数字");
    case QJsonParseError::IllegalEscapeSequence: return QStringLiteral("不是合法的转义序列");
    case QJsonParseError::IllegalUTF8String: return QStringLiteral("文本不是合法的 UTF-8 编码");
    case QJsonParseError::UnterminatedString: return QStringLiteral("文本没有结束，缺少 \"");
    case QJsonParseError::MissingObject: return QStringLiteral("逗号之后缺少成员");
    case QJsonParseError::DeepNesting: return QStringLiteral("嵌套层次太深");
    case QJsonParseError::DocumentTooLarge: return QStringLiteral("文件太大");
    case QJsonParseError::GarbageAtEnd: return QStringLiteral("结尾之后还有多余的内容");
    // Takes codes without a text of their own, so a fault still gets a readable message.
    default: return QStringLiteral("无法读取");
    }
}

// Byte offset of the fault. The reader's offset lies just past the character it stumbled on, and
// past the blanks after it when that character is a bracket or a separator. A missing separator
// or end is noticed only at the next token, often on the next line: the fault is then just after
// the last token before it, where the comma, colon or bracket belongs.
int Json_Fault_Offset(const QByteArray& bytes, const QJsonParseError& error)
{
    // A reader that ran into the end of the text stumbled on nothing: the fault is at the end.
    const bool at_end = error.offset >= bytes.size();
    // The starting point for all errors: one back from the reader's offset, but not before the
    // text.
    int offset = at_end ? int(bytes.size()) : std::max(error.offset - 1, 0);
    switch (error.error) {
    case QJsonParseError::UnterminatedObject:
    case QJsonParseError::MissingNameSeparator:
    case QJsonParseError::UnterminatedArray:
    case QJsonParseError::MissingValueSeparator:
    case QJsonParseError::MissingObject:
        if (!at_end) {
            // Starts again from the reader's own offset to find the token it stumbled on. In {"a"
            // , "b":1} the missing colon is noticed at the comma; with an offset of 7, past the
            // blank behind it, the loop goes to 6 and the next step to 5, the comma.
            offset = error.offset;
            while (offset > 0 && Is_Json_Blank(bytes[offset - 1]))
                --offset;   // the blanks read after the character stumbled on
            offset = std::max(offset - 1, 0);   // that character
        }
        // Goes back over the blanks before that token, to just after the one before it: in the
        // same example from 5 to 4, right behind "a". At the end of the text it drops trailing
        // blank lines, so a missing bracket is reported after the last token.
        while (offset > 0 && Is_Json_Blank(bytes[offset - 1]))
            --offset;
        break;
    default:
        // For other errors the fault is the character itself, so blanks in front of it are skipped
        // forwards.
        while (offset < bytes.size() && Is_Json_Blank(bytes[offset]))
            ++offset;
        break;
    }
    return offset;
}

// Reads the whole template in an order that matters: format and version first, then the
// report-wide font, then the fonts derived from it, and last the sections that may override them.
Report_Template Read_Template(const QJsonObject& root)
{
    // Another JSON file is told apart before its members are judged.
    if (root.value(QStringLiteral("format")) != QJsonValue(Format_Marker))
        Fail(QStringLiteral("这不是 Corvane 报表模版（需要 \"format\": \"%1\"）").arg(Format_Marker));
    const Object_Reader top(root, QString(),
                            {"format", "version", "page", "font", "page_header", "title", "header", "table",
                             "signatures", "footer"});
    // A missing version reads as 0 and is refused below. The range is wide so that another version
    // number is reported as unsupported, not as out of range.
    const double version = top.Number("version", 0, 0, 1e9);
    if (version != 1)
        Fail(QStringLiteral("不支持的模版版本 %1（支持 1）").arg(version));

    Report_Template definition;
    // The base for the fonts below. With no "font" member the template gets this family at 10.5 pt
    // regular.
    const Template_Font base = Read_Font(top, "font", Template_Font{QStringLiteral("AR PL UMing CN"), 10.5, false});
    definition.Font_Family = base.Family;
    // Chooses the default Latin face to go with the style of the main family; it matters only when
    // latin_family is not given.
    const bool sans = base.Family.contains(QLatin1String("Sans"), Qt::CaseInsensitive);
    // Read a second time for latin_family, which Read_Font does not return. The named variable
    // keeps the object alive for the reader.
    const QJsonObject font_object = top.Child("font");
    definition.Latin_Family = Object_Reader(font_object, QStringLiteral("font"), {"family", "size_pt", "bold", "latin_family"})
                                  .Text("latin_family", sans ? QStringLiteral("Nimbus Sans") : QStringLiteral("Nimbus Roman"));
    // Defaults for each part, set before the sections are read because Read_Font falls back to the
    // value already in the definition. The title, footer and page header have fixed sizes, the
    // others follow the base: at a base of 12 pt the body is 12 pt, the table header 12 pt bold
    // and the footer still 9 pt.
    definition.Title_Font = {base.Family, 18, true};
    definition.Header_Font = {base.Family, base.Size_Pt, base.Bold};
    definition.Body_Font = {base.Family, base.Size_Pt, base.Bold};
    definition.Table_Header_Font = {base.Family, base.Size_Pt, true};
    definition.Footer_Font = {base.Family, 9, false};
    definition.Page_Header_Font = {base.Family, 9, false};
    definition.Signature_Font = {base.Family, base.Size_Pt, false};

    Read_Page(top.Child("page"), definition);

    const QJsonObject title_object = top.Child("title");
    const Object_Reader title(title_object, QStringLiteral("title"), {"text", "font", "every_page"});
    definition.Title = title.Text("text");
    definition.Title_Font = Read_Font(title, "font", definition.Title_Font);
    definition.Title_Every_Page = title.Flag("every_page", false);

    Read_Page_Header(top.Child("page_header"), definition);
    Read_Header(top.Child("header"), definition);
    // Tested apart from Child, which would return an empty object and lead to a complaint about
    // columns in a table that is not there.
    if (!top.Has("table"))
        Fail(QStringLiteral("缺少 \"table\"（明细表）"));
    Read_Table(top.Child("table"), definition);

    const QJsonObject footer_object = top.Child("footer");
    const Object_Reader footer(footer_object, QStringLiteral("footer"), {"pattern", "align", "font"});
    definition.Footer_Pattern = footer.Text("pattern");
    definition.Footer_Align = Read_Align(footer, Cell_Align::Center);
    definition.Footer_Font = Read_Font(footer, "font", definition.Footer_Font);
    Read_Signatures(top.Child("signatures"), definition);
    return definition;
}

// Refuses a field name the program does not fill (when it says which it fills), naming the
// member, so a misspelt name or a stray blank is reported instead of printing empty.
void Check_Field_Names(const Report_Template& definition, const QStringList& known)
{
    // An empty list means the caller has not said which fields exist, so none is refused.
    if (known.isEmpty())
        return;
    auto check = [&](const QString& field, const QString& member) {
        // An empty field belongs to an item with a fixed text, a label alone or a chart. Names
        // must match exactly, including case.
        if (!field.isEmpty() && !known.contains(field))
            Fail(QStringLiteral("\"%1\" 的字段名 \"%2\" 不是程序提供的字段（字段名见 %3）")
                     .arg(member, field, Template_Guide_Path()));
    };
    for (size_t i = 0; i < definition.Page_Header.size(); ++i)
        check(definition.Page_Header[i].Field, QStringLiteral("page_header.items[%1].field").arg(i));
    for (size_t i = 0; i < definition.Header.size(); ++i)
        check(definition.Header[i].Field, QStringLiteral("header.items[%1].field").arg(i));
    for (size_t i = 0; i < definition.Columns.size(); ++i)
        check(definition.Columns[i].Field, QStringLiteral("table.columns[%1].field").arg(i));
}

}   // namespace

// Lists each field once, at its first use: header items, then the page header, then columns.
// Header fields A and B, a page header with B and columns C and A give A, B, C. This order is also
// the order of the values in a record, so changing it moves the slots that the records are filled
// and read by.
QStringList Report_Template::Field_Names() const
{
    QStringList names;
    QSet<QString> seen;
    auto add = [&](const QString& name) {
        // The list keeps the order and the set answers whether a name was seen, so repeated names
        // are dropped without searching the list.
        if (!name.isEmpty() && !seen.contains(name)) {
            seen.insert(name);
            names.push_back(name);
        }
    };
    for (const Header_Item& item : Header)
        add(item.Field);
    for (const Band_Item& item : Page_Header)
        add(item.Field);
    for (const Table_Column& column : Columns)
        add(column.Field);
    return names;
}

bool Report_Template::Uses_Chart(Chart_Kind kind) const
{
    return std::any_of(Header.begin(), Header.end(), [kind](const Header_Item& item) { return item.Chart && item.Chart->Kind == kind; });
}

// Faults in the template do not leave as exceptions: the result holds either a definition and two
// empty texts, or no definition, the full message with the source name, and the bare fault.
Template_Result Parse_Report_Template(const QByteArray& bytes, const QString& source_name,
                                      const QStringList& known_fields)
{
    const auto refused = [&source_name](const QString& fault) {
        return Template_Result{std::nullopt, Template_Fault_Message(source_name, fault), fault};
    };
    if (bytes.trimmed().isEmpty())
        return refused(QStringLiteral("文件是空的"));
    // Tested before parsing, so an oversized file is turned away without building a document from
    // it.
    if (bytes.size() > Template_Max_Bytes)
        return refused(QStringLiteral("文件过大（%1 字节，模版最多 %2 字节）").arg(bytes.size()).arg(Template_Max_Bytes));
    QJsonParseError parse_error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parse_error);
    if (parse_error.error != QJsonParseError::NoError) {
        // The parser gives a byte offset; it is first moved to where the fault belongs and then
        // counted as line and column.
        const auto [line, column] = Line_And_Column(bytes, Json_Fault_Offset(bytes, parse_error));
        return refused(QStringLiteral("第 %1 行第 %2 列：JSON 语法错误（%3）")
                           .arg(line).arg(column).arg(Json_Fault_Text(parse_error.error)));
    }
    if (!document.isObject())
        return refused(QStringLiteral("顶层应为 JSON 对象 {...}"));
    try {
        Report_Template definition = Read_Template(document.object());
        // Inside the try block because it reports through Fail as well.
        Check_Field_Names(definition, known_fields);
        return {std::move(definition), QString(), QString()};
    } catch (const Template_Fault& fault) {
        // Must stand before the handler for std::exception, which would catch this type too and
        // decode its UTF-8 text in the local encoding.
        return refused(QString::fromStdString(fault.what()));
    } catch (const std::exception& error) {
        return refused(QString::fromLocal8Bit(error.what()));
    }
}

QString Template_Fault_Message(const QString& source_name, const QString& fault)
{
    // The fault is appended rather than filled in through arg, so a percent sign in the source
    // name or the fault is not taken for a placeholder.
    return QStringLiteral("报表模版 \"%1\"：").arg(source_name) + fault;
}
