/*
 * Moves a grid's column layout and print settings between the widget, a text form and database
 * rows, and keeps named query conditions in the same two tables. A head row and its detail rows
 * share l_config_id, and c_config_type tells layouts ('1') from favourites ('2').
 * SaveGridLayoutText makes the text, InsertSavedLayout splits it into rows, LoadSavedLayout joins
 * them into text again and ApplyGridLayoutText puts that on a grid. Lookups by key pair are bound
 * to the current operator, while deletes and changes of the default go by id. Inserting a layout
 * leaves an earlier one of the same keys in place, so replacing one means finding and deleting it
 * first.
 */
#include "bank/frame/mgntconfig.h"

#include "framework/ui/business/banklists.h"
#include "bank/frame/checkstore.h"
#include "bank/frame/templatepublicex.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/middleware/kwpackage.h"
#include "framework/data/query/kwdataset.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/ui/forms/gridprint.h"

#include <QHeaderView>
#include <QTableView>
#include <QVariant>

#include <map>

namespace bank {

namespace {

// A blank or non-numeric operator number turns into 0, and the key conditions then look for rows
// of operator 0.
int Me()
{
    QString no;
    GetCurrentOperatorNo(no);
    return no.trimmed().toInt();
}

// The id is drawn before the insert block is built, so head and detail rows can bind the same
// value and the caller can be told it without reading it back. A number drawn is used up even when
// the insert then fails.
QString NewConfigId()
{
    QVariant v;
    SelectSqlValue(QStringLiteral(" select seqgeneral.nextval from dual "), 20, v);
    return v.toString();
}

// Body is pasted in as it stands, so each of its statements must end with its own semicolon. On an
// error the block undoes all of them and raises again: the caller sees the failure and no head row
// is left without its details.
QString Commit(const QString& Body)
{
    return QStringLiteral(" begin ") + Body +
           QStringLiteral(" commit;   exception when others then     rollback;     raise;   end; ");
}

// The operator's rows of a key pair; both conditions bind :key1, :key2 and :operator (KeyBinds).
const QString kLayoutWhere = QStringLiteral(" where vc_config_key1 = :key1   and vc_config_key2 = :key2   and "
                                            "c_config_type = '1'   and l_operator_no = :operator");
// Begins with "and" and names the head table by the alias a, so it has to follow a where clause
// that already holds a condition. kLayoutWhere brings its own "where" and uses no alias.
const QString kFavouriteWhere = QStringLiteral("   and a.vc_config_key1 = :key1   and a.vc_config_key2 = :key2   and "
                                               "a.l_operator_no = :operator   and a.c_config_type = '2' ");

// The operator is read anew on each call, so the binds belong to whoever is logged in at that
// moment.
TSqlBinds KeyBinds(const QString& Key1, const QString& Key2)
{
    return {{QStringLiteral("key1"), Key1}, {QStringLiteral("key2"), Key2}, {QStringLiteral("operator"), Me()}};
}

// Gives one string per row, its fields joined by Separator in select order. Callers split by
// position, so a changed select list means changed indexes there; they pass QChar(1) where a value
// may itself contain '|'.
int RowsToList(const QString& Sql, const TSqlBinds& Binds, QStringList& List, QChar Separator)
{
    TKwDataSet q;
    SetBoundSql(q, Sql, Binds);
    return QueryRowsToList(q, List, Separator);
}

// The number N of a layout text's part, 0 when it is none.
qint64 NumberOf(const QString& Text)
{
    bool ok = false;
    const qint64 n = Text.toLongLong(&ok);
    return ok ? n : 0;
}

// Takes the model's column N to show the data set's field N. The name is empty when the model is
// of another class, has no data set, or has more columns than the data set has fields.
QString FieldOf(const QTableView* Grid, int Logical)
{
    const auto* model = qobject_cast<const TKwDataSetModel*>(Grid->model());
    TKwDataSet* ds = model ? model->DataSet() : nullptr;
    return ds && Logical < ds->FieldCount() ? ds->Fields(Logical).FieldName() : QString();
}

}  // namespace

// Orientation, title and font are overwritten from the printer, whereas the three switches get a
// default only when empty and the subtitles are not touched. Settings loaded into Config
// beforehand therefore survive.
void PrintConfigFromPrinter(const TGridPrinter* Printer, TPrevewConfig& Config)
{
    Config.Orientation = Printer->Landscape ? QStringLiteral("1") : QStringLiteral("2");
    if (Config.TitleOnAllPages.isEmpty())
        Config.TitleOnAllPages = QStringLiteral("0");
    if (Config.FitToPageWidth.isEmpty())
        Config.FitToPageWidth = QStringLiteral("1");
    if (Config.PrintCentred.isEmpty())
        Config.PrintCentred = QStringLiteral("0");
    Config.Title = Printer->Title.join(QStringLiteral("\r\n"));
    Config.TitleFont = FontToText(Printer->TitleFont, Qt::black, QLatin1Char(','));
}

// Anything other than "2" means landscape, so an empty configuration gives landscape too. The
// three switches and the subtitles are not passed on to the printer here.
void PrintConfigToPrinter(const TPrevewConfig& Config, TGridPrinter* Printer)
{
    Printer->Landscape = Config.Orientation != u"2";
    // Splitting an empty text would give a list with one empty line, so no title is set as an
    // empty list instead.
    Printer->Title = Config.Title.isEmpty() ? QStringList() : Config.Title.split(QStringLiteral("\r\n"));
    // TextToFont also hands back a colour, which is dropped: PrintConfigFromPrinter always writes
    // black.
    QColor colour;
    TextToFont(Printer->TitleFont, colour, Config.TitleFont, QLatin1Char(','));
}

QString SaveGridLayoutText(const QTableView* Grid)
{
    TkwPackage p;
    const QHeaderView* header = Grid->horizontalHeader();
    const QAbstractItemModel* m = Grid->model();
    // Goes by the place on screen, hidden columns included, so the entry's name carries the order.
    // A visible column in first place with caption "Code", width 80 and field vc_code becomes
    // entry "1" with "Code|80|0|vc_code|1|1"; the printed flag simply follows the visible one.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        const QString visible = Grid->isColumnHidden(logical) ? QStringLiteral("0") : QStringLiteral("1");
        p.SetValue(QString::number(visual + 1), m->headerData(logical, Qt::Horizontal).toString() + QLatin1Char('|') +
                                                    QString::number(Grid->columnWidth(logical)) + QStringLiteral("|0|") +
                                                    FieldOf(Grid, logical) + QLatin1Char('|') + visible + QLatin1Char('|') +
                                                    visible);
    }
    const QColor even = Grid->palette().color(QPalette::AlternateBase);
    // Only part 1 (highlight) and part 5 (even-row colour) come from the grid, and these are the
    // two that ApplyGridLayoutText reads back. The other parts are constants that hold the
    // positions.
    p.SetValue(QStringLiteral("globalattr"), QStringLiteral("0|") + (Grid->alternatingRowColors() ? u'1' : u'0') +
                                                 QStringLiteral("|0|1|16777215|") + QString::number(BgrOf(even)) +
                                                 QStringLiteral("|16777215"));
    return p.GetText();
}

// The model must already have its columns: with none, or with a blank text, the grid stays as it
// is. Call it again once a new data set has brought its columns.
void ApplyGridLayoutText(const QString& Text, QTableView* Grid)
{
    QAbstractItemModel* m = Grid->model();
    if (Text.trimmed().isEmpty() || !m || m->columnCount() == 0)
        return;
    const TkwPackage p = TkwPackage::CreateFromText(Text);
    QString global;
    if (p.GetValue(QStringLiteral("globalattr"), global)) {
        Grid->setAlternatingRowColors(global.section(QLatin1Char('|'), 1, 1) == u"1");
        bool ok = false;
        const qint64 even = global.section(QLatin1Char('|'), 5, 5).toLongLong(&ok);
        // A colour part that is no number leaves the palette alone, while the highlight switch has
        // already been set.
        if (ok) {
            QPalette pal = Grid->palette();
            pal.setColor(QPalette::AlternateBase, FromBgrValue(even));
            Grid->setPalette(pal);
        }
    }
    QHeaderView* header = Grid->horizontalHeader();
    // Ordered by number and not by text, so entry 10 comes after 9 whatever the order in the
    // package. "globalattr" fails the conversion below and drops out.
    std::map<int, QString> entries;
    for (int i = 0; i < p.Count(); ++i) {
        bool ok = false;
        const int n = p.Item(i).Name.toInt(&ok);
        if (ok && n > 0)
            entries[n] = p.Item(i).Value;
    }
    // By field, not by position: the grid's columns may have changed since the layout was saved.
    int place = 0;
    for (const auto& [n, value] : entries) {
        const QString field = value.section(QLatin1Char('|'), 3, 3);
        int logical = -1;
        // Stops at the first column whose field matches. Case is ignored, so a layout still fits
        // when the data set spells its field names in another case.
        for (int c = 0; c < m->columnCount() && logical < 0; ++c)
            if (FieldOf(Grid, c).compare(field, Qt::CaseInsensitive) == 0)
                logical = c;
        if (logical < 0)
            continue;
        m->setHeaderData(logical, Qt::Horizontal, value.section(QLatin1Char('|'), 0, 0));
        bool ok = false;
        // A hidden column reports width 0 when saved, so 0 has to be skipped here; the column
        // keeps its present width for when it is shown again.
        if (const int width = value.section(QLatin1Char('|'), 1, 1).toInt(&ok); ok && width > 0)
            Grid->setColumnWidth(logical, width);
        // Only "0" hides a column; an entry without this part leaves it shown.
        Grid->setColumnHidden(logical, value.section(QLatin1Char('|'), 4, 4) == u"0");
        // The place advances only for entries that found a column, so skipped ones leave no gap:
        // with entries A, X, B and no field X, A goes to 0 and B to 1. Working from left to right,
        // each column comes from the right of those already placed and doesn't disturb them.
        // Columns the text doesn't name end up behind.
        header->moveSection(header->visualIndex(logical), place++);
    }
}

// With no row the null value converts to 0, which callers such as LoadSavedLayout take as "none".
int FindSavedLayout(const QString& Key, const QString& Tab)
{
    QVariant v;
    SelectSqlValue(QStringLiteral(" select l_config_id from TTemplateQueryConfig ") + kLayoutWhere, 20, v,
                   KeyBinds(Key, Tab));
    return v.toInt();
}

// Goes by the id alone and doesn't look at the config type, which is why DeleteFavouriteConfig can
// use it as well. Head and detail rows go in one block.
void DeleteSavedLayout(int Id)
{
    ExecuteSqlRetry(Commit(QStringLiteral("delete TTemplateQueryConfig where l_config_id = :id;        delete "
                                          "TTemplateFieldInfo where l_config_id = :id; ")),
                    20, {{QStringLiteral("id"), Id}});
}

// Binds is replaced here, not added to. The statement is an update by key pair and operator:
// without a stored layout row it changes nothing, so print settings cannot be kept on their own.
QString BuildPrintConfigUpdateSql(const QString& Key, const QString& Tab, const TPrevewConfig& Print, TSqlBinds& Binds)
{
    Binds = KeyBinds(Key, Tab);
    Binds += TSqlBinds{{QStringLiteral("orientation"), Print.Orientation},
                       {QStringLiteral("allpages"), Print.TitleOnAllPages},
                       {QStringLiteral("adjust"), Print.FitToPageWidth},
                       {QStringLiteral("centre"), Print.PrintCentred},
                       {QStringLiteral("title"), Print.Title},
                       {QStringLiteral("font"), Print.TitleFont},
                       {QStringLiteral("left"), Print.LeftSubTitle},
                       {QStringLiteral("middle"), Print.CenterSubTitle},
                       {QStringLiteral("right"), Print.RightSubTitle}};
    return QStringLiteral("update ttemplatequeryconfig    set c_orientation = :orientation,       c_title_all_page = "
                          ":allpages,       c_adjust_size = :adjust,       c_print_center = :centre,       vc_title = "
                          ":title,       vc_title_font = :font,       vc_left_subtitle = :left,       "
                          "vc_center_subtitle = :middle,       vc_right_subtitle = :right") +
           kLayoutWhere;
}

// A blank layout text returns before anything is written, print settings included. Otherwise the
// order matters: the print settings are an update that needs the head row committed by the block
// before it.
void InsertSavedLayout(const QString& Key, const QString& Tab, const QString& LayoutText, const TPrevewConfig& Print)
{
    if (LayoutText.trimmed().isEmpty())
        return;
    const TkwPackage p = TkwPackage::CreateFromText(LayoutText);
    QString global;
    // Without "globalattr" the text stays empty; its parts are then stored as empty texts and its
    // numbers as 0.
    p.GetValue(QStringLiteral("globalattr"), global);
    const auto part = [](const QString& Text, int N) { return Text.section(QLatin1Char('|'), N, N); };
    const QString id = NewConfigId();
    TSqlBinds binds = KeyBinds(Key, Tab);
    // Picks the parts of "globalattr" by position. Parts 4 and 6 have no column of their own;
    // LoadSavedLayout fills them with constants.
    binds += TSqlBinds{{QStringLiteral("id"), id.toLongLong()},
                       {QStringLiteral("name"), QStringLiteral("单表维护布局")},
                       {QStringLiteral("fixed"), NumberOf(part(global, 0))},
                       {QStringLiteral("light"), part(global, 1)},
                       {QStringLiteral("colour"), NumberOf(part(global, 5))},
                       {QStringLiteral("shown"), part(global, 3)},
                       {QStringLiteral("total"), part(global, 2)}};
    QString body = QStringLiteral("insert into TTemplateQueryConfig(l_config_id,vc_config_name,     "
                                  "vc_config_key1,vc_config_key2,c_config_type,c_default,l_fixed_cols,     "
                                  "c_hight_light,l_hight_color,c_show_print,c_show_total,l_operator_no)     "
                                  "values(:id,:name,:key1,:key2,'1','1',:fixed,:light,:colour,:shown,:total,:operator); ");
    for (int i = 0; i < p.Count(); ++i) {
        bool ok = false;
        const int n = p.Item(i).Name.toInt(&ok);
        // Only numbered entries are columns; this passes over "globalattr".
        if (!ok)
            continue;
        const QString v = p.Item(i).Value;
        // Each row's values under names of their own within the one block.
        const QString r = QString::number(i);
        // One arg call fills every %1, so the item at position 3 binds :index3, :field3 and so on.
        // The suffix is the item's position in the package, while l_index gets the number n from
        // its name.
        body += QStringLiteral(" insert into TTemplateFieldInfo(l_config_id,l_index,vc_field_name,    "
                               "vc_caption,l_width,c_visible,c_print) values(:id,:index%1,:field%1,:caption%1,:width%1,"
                               ":visible%1,:print%1); ")
                    .arg(r);
        // Part 2 of the entry, the alignment, is not stored; the load select supplies a constant 1
        // in its place.
        binds += TSqlBinds{{QStringLiteral("index") + r, n},
                           {QStringLiteral("field") + r, part(v, 3)},
                           {QStringLiteral("caption") + r, part(v, 0)},
                           {QStringLiteral("width") + r, NumberOf(part(v, 1))},
                           {QStringLiteral("visible") + r, part(v, 4)},
                           {QStringLiteral("print") + r, part(v, 5)}};
    }
    ExecuteSqlRetry(Commit(body), 20, binds);
    TSqlBinds printBinds;
    const QString update = BuildPrintConfigUpdateSql(Key, Tab, Print, printBinds);
    ExecuteSqlRetry(update, 20, printBinds);
}

// Print is replaced as a whole, so nothing set in it before the call remains, even when no row is
// found.
void LoadPrintConfig(const QString& Key, const QString& Tab, TPrevewConfig& Print)
{
    QStringList rows;
    RowsToList(QStringLiteral("  select c_orientation,c_title_all_page,c_adjust_size,          "
                              "c_print_center,vc_title,vc_title_font,vc_left_subtitle,          "
                              "vc_center_subtitle,vc_right_subtitle     from ttemplatequeryconfig    ") +
                   kLayoutWhere,
               KeyBinds(Key, Tab), rows, QChar(1));
    // Only the first row counts; with none, value(0) is empty and every setting comes out empty.
    const QString row = rows.value(0);
    const auto at = [&](int N) { return rows.isEmpty() ? QString() : row.section(QChar(1), N, N); };
    // Filled by position: the select list and the order of the fields in TPrevewConfig must change
    // together.
    Print = TPrevewConfig{at(0), at(1), at(2), at(3), at(4), at(5), at(6), at(7), at(8), {}, {}, {}};
}

QString LoadSavedLayout(const QString& Key, const QString& Tab, TPrevewConfig& Print)
{
    QString text;
    if (const int id = FindSavedLayout(Key, Tab); id != 0) {
        TkwPackage p;
        QStringList global, columns;
        const TSqlBinds ofId{{QStringLiteral("id"), id}};
        // The select list follows the part order of "globalattr", so the row joined by '|' is
        // already the finished entry.
        RowsToList(QStringLiteral(" select l_fixed_cols,c_hight_light,c_show_total,c_show_print,         "
                                  "'16777215' a,l_hight_color,'16777215' b    from TTemplateQueryConfig   "
                                  "where l_config_id = :id"),
                   ofId, global, QLatin1Char('|'));
        p.SetValue(QStringLiteral("globalattr"), global.value(0));
        // A caption may hold any character but the separator: the columns come apart by a control
        // character first.
        RowsToList(QStringLiteral(" select l_index,vc_caption,l_width,1,vc_field_name,c_visible,c_print    from "
                                  "TTemplateFieldInfo   where l_config_id = :id  order by l_index "),
                   ofId, columns, QChar(1));
        for (const QString& c : columns) {
            QStringList parts = c.split(QChar(1));
            // The index is taken off to become the entry's name and the rest is its value: a row
            // of 2, Code, 80, 1, vc_code, 1, 1 gives entry "2" with "Code|80|1|vc_code|1|1".
            const QString index = parts.takeFirst();
            p.SetValue(index, parts.join(QLatin1Char('|')));
        }
        text = p.GetText();
    }
    // Done outside the check above so that Print is reset even when there is no layout.
    LoadPrintConfig(Key, Tab, Print);
    return text;
}

QString FavouritePackage(const QString& Id, const QString& Name, const QString& Default, const QString& Value)
{
    return QStringLiteral("<ID>") + Id + QStringLiteral("</ID><Name>") + Name + QStringLiteral("</Name><Default>") +
           Default + QStringLiteral("</Default><Value>") + Value + QStringLiteral("</Value>");
}

// Reads the heads and the condition items in two queries and joins them here by id. A null List
// asks for the default only, and its absence ends the call before the second query.
QString LoadFavouriteConfigs(const QString& Key1, const QString& Key2, QStringList* List)
{
    QStringList heads;
    if (!List) {
        RowsToList(QStringLiteral(" select a.l_config_id,a.vc_config_name,a.c_default    from TTemplateQueryConfig a   "
                                  "where a.c_default = '1' ") +
                       kFavouriteWhere + QStringLiteral("  order by a.l_config_id "),
                   KeyBinds(Key1, Key2), heads, QChar(1));
        if (heads.isEmpty())
            return QString();
    } else {
        // The "1 = 1" is there so that kFavouriteWhere, which begins with "and", can follow.
        RowsToList(QStringLiteral(" select a.l_config_id,a.vc_config_name,a.c_default    from TTemplateQueryConfig a   "
                                  "where 1 = 1 ") +
                       kFavouriteWhere + QStringLiteral("  order by a.l_config_id "),
                   KeyBinds(Key1, Key2), heads, QChar(1));
    }
    QStringList items;
    // Fetches the items of all the operator's favourites for the key pair, even when just the
    // default is wanted; the lookup by id below picks the right ones.
    RowsToList(QStringLiteral("select b.l_config_id,       b.vc_field_name||'|'||b.vc_config_logic||'|'||"
                              "b.vc_config_value CtlValue   from TTemplateQueryConfig a,TTemplateFieldInfo b  "
                              "where b.l_config_id = a.l_config_id ") +
                   kFavouriteWhere + QStringLiteral(" order by b.l_config_id,b.l_index "),
               KeyBinds(Key1, Key2), items, QChar(1));
    std::map<QString, QStringList> byId;
    for (const QString& i : items)
        byId[i.section(QChar(1), 0, 0)] << i.section(QChar(1), 1);
    QStringList packages;
    for (const QString& h : heads) {
        const QString id = h.section(QChar(1), 0, 0);
        // Items are joined by '^' in index order, the form FavouriteInsertBody splits:
        // "vc_title|LIKE|'a'" and "c_status|=|'1'" give "vc_title|LIKE|'a'^c_status|=|'1'". A
        // favourite without items gets an empty value.
        packages << FavouritePackage(id, h.section(QChar(1), 1, 1), h.section(QChar(1), 2, 2),
                                     byId[id].join(QLatin1Char('^')));
        // Should several rows be marked as default, the one with the lowest id is returned.
        if (!List)
            break;
    }
    if (List)
        *List = packages;
    return packages.value(0);
}

namespace {

// The statements that store a favourite under :id, without their block; Binds gets their values.
QString FavouriteInsertBody(const QString& Name, const QString& Default, const QString& Condition, const QString& Key1,
                            const QString& Key2, TSqlBinds& Binds)
{
    // Added to what the caller has bound, since :id, and :old when replacing, are already in
    // there.
    Binds += KeyBinds(Key1, Key2);
    Binds += TSqlBinds{{QStringLiteral("name"), Name}, {QStringLiteral("default"), Default}};
    QString body = QStringLiteral("insert into TTemplateQueryConfig(l_config_id,vc_config_name,     "
                                  "vc_config_key1,vc_config_key2,c_config_type,c_default,     l_operator_no) "
                                  "values(:id,:name,:key1,:key2,'2',:default,:operator); ");
    // A blank condition stores the head row alone.
    if (!Condition.trimmed().isEmpty()) {
        const QStringList items = Condition.split(QLatin1Char('^'));
        for (int i = 0; i < items.size(); ++i) {
            const QString r = QString::number(i);
            body += QStringLiteral(" insert into TTemplateFieldInfo(l_config_id,l_index,vc_field_name,    "
                                   "vc_config_logic,vc_config_value) values(:id,:index%1,:field%1,:logic%1,:value%1); ")
                        .arg(r);
            // The value is everything after the second '|', so it may contain '|' itself. It must
            // not contain '^', which would begin a new item.
            Binds += TSqlBinds{{QStringLiteral("index") + r, i},
                               {QStringLiteral("field") + r, items[i].section(QLatin1Char('|'), 0, 0)},
                               {QStringLiteral("logic") + r, items[i].section(QLatin1Char('|'), 1, 1)},
                               {QStringLiteral("value") + r, items[i].section(QLatin1Char('|'), 2)}};
        }
    }
    return body;
}

}  // namespace

// Default is stored as given, and a default mark on another favourite of the same keys stays.
// SetDefaultFavourite is what moves the mark.
int InsertFavouriteConfig(const QString& Name, const QString& Default, const QString& Condition, const QString& Key1,
                          const QString& Key2)
{
    const QString id = NewConfigId();
    TSqlBinds binds{{QStringLiteral("id"), id.toLongLong()}};
    const QString body = FavouriteInsertBody(Name, Default, Condition, Key1, Key2, binds);
    ExecuteSqlRetry(Commit(body), 20, binds);
    return id.toInt();
}

// The favourite gets a new id, so a caller still holding OldId must go on with the returned one.
int ReplaceFavouriteConfig(int OldId, const QString& Name, const QString& Default, const QString& Condition,
                           const QString& Key1, const QString& Key2)
{
    const QString id = NewConfigId();
    TSqlBinds binds{{QStringLiteral("id"), id.toLongLong()}, {QStringLiteral("old"), OldId}};
    const QString body = FavouriteInsertBody(Name, Default, Condition, Key1, Key2, binds);
    ExecuteSqlRetry(Commit(QStringLiteral("delete TTemplateQueryConfig where l_config_id = :old;        delete "
                                          "TTemplateFieldInfo where l_config_id = :old; ") +
                           body),
                    20, binds);
    return id.toInt();
}

void DeleteFavouriteConfig(int Id)
{
    DeleteSavedLayout(Id);
}

// Touches just these two rows, so TopId has to be the present default if a single one is to
// remain. The mark is cleared before it is set: with both ids equal the favourite ends up as the
// default.
void SetDefaultFavourite(int TopId, int ChosenId)
{
    ExecuteSqlRetry(QStringLiteral("begin  update TTemplateQueryConfig set c_default='2'   where l_config_id=:top ; update "
                                   "TTemplateQueryConfig set c_default='1'   where l_config_id=:chosen ; commit;   "
                                   "exception when others then     rollback;     raise;   end; "),
                    20, {{QStringLiteral("top"), TopId}, {QStringLiteral("chosen"), ChosenId}});
}

// No other favourite takes over the mark. With no default left, LoadFavouriteConfigs without a
// list returns an empty text.
void RemoveDefaultFavourite(int Id)
{
    ExecuteSqlRetry(QStringLiteral(" update TTemplateQueryConfig set c_default='2'   where l_config_id=:id "), 20,
                    {{QStringLiteral("id"), Id}});
}

}  // namespace bank
