/*
 * Lets the user pick a dimension class and one or several of its nodes, and turns that choice into
 * stored parameter values and back. List items are strings of fields joined by a bar, and the code
 * cuts the class code or node number back out of the item text by position. ReloadNodes empties
 * both node lists and refills the one MultiSelect shows; selecting a node is a separate step that
 * has to follow it. CurrentChoice survives a reload, which lets Setup pick the same nodes again
 * after the level or accounts change. BuildParamSql writes the choice, and ReadDimensionChoice
 * converts stored values into the class and nodes that Setup takes.
 */
#include "risk/rules/dimframe.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/query/sqlvalue.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/kwcheckcombox.h"
#include "framework/ui/controls/kwcombobox.h"
#include "risk/dimensions/dimlayer.h"
#include "risk/dimensions/dimpublic.h"
#include "risk/dimensions/riskhelpers.h"
#include "risk/rules/riskscope.h"

#include <QGridLayout>
#include <QLabel>
#include <QStringBuilder>
#include <QStringView>

#include <vector>

namespace risk {

namespace {

// A node number, while kDynamicClass is a class code: both are "0" but are compared with different
// fields, so they are not interchangeable.
const QString kWholeClass = QStringLiteral("0");
const QString kLayerClass = QStringLiteral("5");
const QString kDynamicClass = QStringLiteral("0");

// Field Index of a "|" item, as section() reads it, without splitting the whole item.
QStringView FieldView(QStringView Item, int Index)
{
    // For "7|abc|9" and Index 2, from moves 0, 2, 6 and the result is "9". The view points into
    // Item's characters, so it must not outlive that string.
    qsizetype from = 0;
    for (int i = 0; i < Index; ++i) {
        const qsizetype bar = Item.indexOf(u'|', from);
        // An item with too few bars gives an empty view, not an error.
        if (bar < 0)
            return {};
        from = bar + 1;
    }
    const qsizetype end = Item.indexOf(u'|', from);
    return Item.sliced(from, (end < 0 ? Item.size() : end) - from);
}

// Copies the field, so the result may outlive Item, unlike the view.
QString Field(const QString& Item, int Index)
{
    return FieldView(Item, Index).toString();
}

// Reads by column name, so the order of the select list does not matter here as it does for
// NodeItem.
QString Column(TKwDataSet& Q, const char* Name)
{
    return Q.FieldByName(QLatin1StringView(Name)).AsString();
}

// Runs one statement and collects what Row makes of each record; Row reads the current record and
// must leave the cursor where it is. A KwError raised in here passes to the caller: FillClasses
// and ReloadNodes catch it, Setup and ReadDimensionChoice let it through.
QStringList Open(const QString& Sql, const std::function<QString(TKWQuery&)>& Row, const TSqlBinds& Binds = {})
{
    TKWQuery q;
    q.SetSyncReq(true);
    SetBoundSql(q, Sql, Binds);
    q.Open();
    QStringList rows;
    rows.reserve(q.RecordCount());
    for (q.First(); !q.Eof(); q.Next())
        rows << Row(q);
    return rows;
}

// The node statements select vc_trade_no, vc_trade_name, l_serial_id, l_parent_id and l_root_id
// first, in that order.
QString NodeItem(TKWQuery& Q, const QString& Suffix)
{
    // The suffix joins the name inside field 1, so the field numbers stay the same: A1, Cash, 12,
    // -1, 12 with suffix "(X)" becomes "A1|Cash(X)|12|-1|12".
    const QChar bar = QLatin1Char('|');
    return Q.Fields(0).AsString() % bar % Q.Fields(1).AsString() % Suffix % bar % Q.Fields(2).AsString() % bar %
           Q.Fields(3).AsString() % bar % Q.Fields(4).AsString();
}

// The check combo keys its items by node number.
QString CheckItem(const QString& Node)
{
    // "A1|Cash(X)|12|-1|12" becomes "12|A1 Cash(X)", so the checked keys are the same numbers that
    // field 2 gives in the single list.
    return Field(Node, 2) + QLatin1Char('|') + Field(Node, 0) + QLatin1Char(' ') + Field(Node, 1);
}

// Tells by length alone: one-digit classes keep their digit as code, these carry a four-character
// key. Their nodes all have c_trade_type 'A', so the code itself cannot be used to find them.
bool IsCompanyClass(const QString& Code)
{
    return Code.size() == 4;
}

}  // namespace

// The first five columns keep the order NodeItem reads; the layer name must stay sixth, since
// LayerNodes takes it as Fields(5).
QString DimLayerNodesSql(const QStringList& LayerIds)
{
    return QStringLiteral("select t.vc_trade_no, t.vc_trade_name, t.l_serial_id, t.l_parent_id, t.l_root_id, "
                          "l.vc_dimlayer_name from ttradetypes t, tdimensionlayer l where t.l_dimlayer_id = "
                          "l.l_dimlayer_id and t.c_trade_type = '5' and ") +
           BuildInListCondition(QStringLiteral("t.l_dimlayer_id"), 1, LayerIds) +
           QStringLiteral(" order by t.l_dimlayer_id, t.vc_trade_no");
}

QString DimClassCode(const QString& DimSerialId)
{
    const QString n = DimSerialId.trimmed();
    return n.size() == 1 ? n : DimClassKey(n);
}

TDimensionalityFrame::TDimensionalityFrame(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DimensionalityFrame"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    lblType = new QLabel(QStringLiteral("维度大类:"), this);
    cboDimType = new TKwComboBox(this);
    cboDimType->setObjectName(QStringLiteral("cboDimType"));
    lblDim = new QLabel(QStringLiteral("控制维度:"), this);
    cboDim = new TKwComboBox(this);
    cboDim->setObjectName(QStringLiteral("cboDim"));
    ckcboDim = new Tkwcheckcombo(this);
    ckcboDim->setObjectName(QStringLiteral("ckcboDim"));
    ckcboDim->SetHaveSplitChar(1);
    ckcboDim->ValueTextIndex = 1;
    ckcboDim->hide();
    grid->addWidget(lblType, 0, 0);
    grid->addWidget(cboDimType, 0, 1);
    grid->addWidget(lblDim, 1, 0);
    grid->addWidget(cboDim, 1, 1);
    // Shares the grid cell of cboDim; ReloadNodes shows one of the two and hides the other
    // according to MultiSelect.
    grid->addWidget(ckcboDim, 1, 1);
    // The activated signal comes from the user's picks, not from setCurrentIndex, so Setup and
    // KeepClasses can move the class without cboDimTypeChange wiping CurrentChoice.
    connect(cboDimType, &QComboBox::activated, this, [this] { cboDimTypeChange(); });
    connect(cboDim, &QComboBox::activated, this, [this] {
        CurrentChoice = Field(cboDim->currentText(), 2);
        emit NodeChanged();
    });
    connect(ckcboDim, &Tkwcheckcombo::OnChange, this, [this] {
        CurrentChoice = ckcboDim->GetCheckedValues();
        emit NodeChanged();
    });
    FillClasses();
    // No class is selected yet, so this sets which list is visible and leaves both empty.
    ReloadNodes(LevelCode, AccountIds);
}

void TDimensionalityFrame::FillClasses()
{
    QString company;
    GetCurrentCompanyNo(company);
    cboDimType->clear();
    QStringList items;
    try {
        // Rows under company -1 are taken along with the current company's own.
        items = Open(QStringLiteral("select c_dimension_code, vc_dimension_name, l_dimserial_id from tdimensionclass "
                                    "where l_company_no in (-1, :company) order by c_dimension_code, l_dimserial_id"),
                     [](TKWQuery& q) {
                         // Field 0 is the code that ClassCode returns. Field 2 keeps the full
                         // serial number, because CompanyNodes needs it to tell the four-character
                         // classes apart in the table.
                         return DimClassCode(Column(q, "l_dimserial_id")) + QLatin1Char('|') +
                                Column(q, "vc_dimension_name") + QLatin1Char('|') + Column(q, "l_dimserial_id");
                     },
                     {{QStringLiteral("company"), IdList(company).toLongLong()}});
    } catch (const KwError&) {
        // The constructor runs this, so a KwError let through would stop the whole frame from
        // being built.
        items.clear();
    }
    cboDimType->addItems(items);
    // Adding to an empty combo box selects its first item; without this reset a class would look
    // chosen that nobody picked.
    cboDimType->setCurrentIndex(-1);
}

void TDimensionalityFrame::KeepClasses(const QString& Codes)
{
    // Runs from the end so that removing an item does not shift the ones still to be checked.
    for (int i = cboDimType->count() - 1; i >= 0; --i)
        if (!IsCodeInList(Field(cboDimType->itemText(i), 0), Codes))
            cboDimType->removeItem(i);
    cboDimType->setCurrentIndex(-1);
    // Setting the index in code does not trigger the class handler, so the nodes of the dropped
    // class are cleared here.
    ReloadNodes(LevelCode, AccountIds);
}

QString TDimensionalityFrame::ClassCode() const
{
    return cboDimType->currentIndex() < 0 ? QString() : Field(cboDimType->currentText(), 0);
}

QString TDimensionalityFrame::ChosenNodes() const
{
    if (MultiSelect)
        return ckcboDim->GetCheckedValues();
    return cboDim->currentIndex() < 0 ? QString() : Field(cboDim->currentText(), 2);
}

// Reads the single list, which a reload leaves empty in MultiSelect mode; the result is then
// empty.
QString TDimensionalityFrame::ChosenTradeNo() const
{
    return cboDim->currentIndex() < 0 ? QString() : Field(cboDim->currentText(), 0);
}

void TDimensionalityFrame::Setup(const QString& Level, const QString& Accounts, const QString& ClassCode,
                                 const QString& Nodes)
{
    QString code = ClassCode;
    // ReadDimensionChoice reports c_trade_type as the class, and that is "A" for the nodes of
    // every four-character class. The class list has no such code, so the real class is looked up
    // through the nodes' l_dimserial_id. The first owner found decides; with none the code is
    // empty and the class stays as it was.
    if (code == QLatin1String("A") && !Nodes.isEmpty()) {
        QString company;
        GetCurrentCompanyNo(company);
        const QStringList owners = Open(
            QStringLiteral("select c.l_dimserial_id from tdimensionclass c, ttradetypes t where t.l_dimserial_id = "
                           "c.l_dimserial_id and c.l_company_no = :company and ") +
                BuildInListConditionFromText(QStringLiteral("t.l_serial_id"), 1, IdList(Nodes), QLatin1Char(',')),
            [](TKWQuery& q) { return Column(q, "l_dimserial_id"); },
            {{QStringLiteral("company"), IdList(company).toLongLong()}});
        code = owners.isEmpty() ? QString() : DimClassCode(owners.front());
    }
    if (!code.isEmpty())
        SelectComboItemByKey(cboDimType, code);
    // Must be read before ReloadNodes empties the lists. With node 12 picked and Setup called with
    // empty nodes, "12" is kept here and selected again below. If 12 is no longer listed, nothing
    // is selected in the single list, but CurrentChoice stays "12" and a later Setup can bring it
    // back.
    const QString kept = MultiSelect ? ckcboDim->GetCheckedValues() : ChosenNodes();
    if (!kept.isEmpty())
        CurrentChoice = kept;
    ReloadNodes(Level, Accounts);
    SelectNodes(Nodes.isEmpty() ? CurrentChoice : Nodes);
}

void TDimensionalityFrame::cboDimTypeChange()
{
    // A remembered node belongs to the class just left. "0" in particular occurs in each class, so
    // keeping it would let the next Setup select the whole of the new class.
    CurrentChoice.clear();
    ReloadNodes(LevelCode, AccountIds);
    emit NodeChanged();
}

QStringList TDimensionalityFrame::CompanyNodes(const QString& Code, const QString& DimSerialId) const
{
    QString company;
    GetCurrentCompanyNo(company);
    // Fund -1 and layer 0 restrict this to nodes tied to neither a fund nor a layer; LayerNodes
    // adds those of the layers.
    QString sql = QStringLiteral("select vc_trade_no, vc_trade_name, l_serial_id, l_parent_id, l_root_id from ttradetypes "
                                 "where l_fund_id = -1 and l_dimlayer_id = 0 and c_trade_type = :type");
    TSqlBinds binds{{QStringLiteral("type"), IsCompanyClass(Code) ? QStringLiteral("A") : Code}};
    // The layer class and four-character classes list the company's own nodes, class "0" adds the
    // ones under company -1, and the other classes list top-level nodes with no company condition.
    if (Code == kLayerClass || IsCompanyClass(Code))
        sql += QStringLiteral(" and l_company_no = :company");
    else if (Code == kDynamicClass)
        sql += QStringLiteral(" and l_company_no in (-1, :company)");
    else
        sql += QStringLiteral(" and l_parent_id = -1");
    // The last branch above has no :company in its text, so the value is bound only where the
    // marker occurs.
    if (sql.contains(QLatin1String(":company")))
        binds.append({QStringLiteral("company"), IdList(company).toLongLong()});
    // These classes share trade type 'A', so the full class serial number has to separate their
    // nodes.
    if (IsCompanyClass(Code)) {
        sql += QStringLiteral(" and l_dimserial_id = :serial");
        binds.append({QStringLiteral("serial"), IdList(DimSerialId).toLongLong()});
    }
    sql += QStringLiteral(" order by vc_trade_no");
    const QString suffix = QStringLiteral("(全公司)");
    return Open(
        sql, [&suffix](TKWQuery& q) { return NodeItem(q, suffix); }, binds);
}

QStringList TDimensionalityFrame::LayerNodes(const QString& Level, const QString& Accounts) const
{
    QString company;
    GetCurrentCompanyNo(company);
    const TSqlBinds ofCompany{{QStringLiteral("company"), IdList(company).toLongLong()}};
    QString ids = Accounts;
    // For level 4 an account of -1 stands for all groups, so it is replaced by the company's
    // actual group numbers before coverage is tested.
    if (Level == QLatin1String("4") && IsCodeInList(QStringLiteral("-1"), Accounts))
        ids = Open(
                  QStringLiteral("select l_group_id from taccountgroup where c_group_type = '4' and l_company_no = "
                                 ":company order by l_group_id"),
                  [](TKWQuery& q) { return Column(q, "l_group_id"); }, ofCompany)
                  .join(QLatin1Char(','));
    QString select;
    TSqlBinds binds = ofCompany;
    if (Level == QLatin1String("1"))
        select = QStringLiteral("a.c_account_select_type in ('1', '7')");
    else if (Level == QLatin1String("7"))
        select = QStringLiteral("a.c_account_select_type = '7' and l.c_account_type = '7'");
    else {
        select = QStringLiteral("a.c_account_select_type = '3' and l.c_account_type = :level");
        binds.append({QStringLiteral("level"), Level});
    }
    // The candidate layers with every account row, in one read: a reload over many layers
    // stays one round trip.
    TKWQuery q;
    q.SetSyncReq(true);
    // The inner select picks layers that have a matching account row; the outer one returns every
    // account row of those layers, because the coverage test needs their complete account lists.
    // The order by l_dimlayer_id is what makes the grouping below work.
    SetBoundSql(q,
                QStringLiteral("select l.l_dimlayer_id, l.l_date, l.vc_dimlayer_name, a.c_account_select_type, "
                               "l.c_account_type, l.l_company_no, a.vc_account_id from tdimensionlayer l, "
                               "tdimlayeraccount a where a.l_dimlayer_id = l.l_dimlayer_id and l.l_dimlayer_id in "
                               "(select l.l_dimlayer_id from tdimensionlayer l, tdimlayeraccount a where "
                               "a.l_dimlayer_id = l.l_dimlayer_id and l.l_company_no = :company and ") +
                    select + QStringLiteral(") order by l.l_dimlayer_id"),
                binds);
    q.Open();
    std::vector<TDimensionLayer> layers;
    for (q.First(); !q.Eof(); q.Next()) {
        const int id = int(q.FieldByName(QStringLiteral("l_dimlayer_id")).AsInteger());
        // Rows of a layer are adjacent, so a new id starts a new layer: (3,a), (3,b), (7,c) give
        // layer 3 with a and b, then layer 7 with c. The other layer fields come from its first
        // row.
        if (layers.empty() || layers.back().DimLayerId != id) {
            TDimensionLayer& l = layers.emplace_back();
            l.DimLayerId = id;
            l.Date = int(q.FieldByName(QStringLiteral("l_date")).AsInteger());
            l.DimLayerName = Column(q, "vc_dimlayer_name");
            l.AccountSelectType = Column(q, "c_account_select_type");
            l.AccountType = Column(q, "c_account_type");
            l.CompanyNo = int(q.FieldByName(QStringLiteral("l_company_no")).AsInteger());
        }
        layers.back().Accounts << Column(q, "vc_account_id");
    }
    IContainAccount& cover = GetContainAccountFactory().GetDAO();
    QStringList kept;
    // Level 1 compares ids as funds, other levels as accounts.
    for (const TDimensionLayer& layer : layers)
        if (Level == QLatin1String("1") ? cover.ContainsFunds(layer, ids) : cover.ContainsAccounts(layer, ids))
            kept << QString::number(layer.DimLayerId);
    // Stops before a node query with an empty id list.
    if (kept.isEmpty())
        return {};
    return Open(DimLayerNodesSql(kept),
                [](TKWQuery& q) { return NodeItem(q, QLatin1Char('(') % q.Fields(5).AsString() % QLatin1Char(')')); });
}

void TDimensionalityFrame::ReloadNodes(const QString& Level, const QString& Accounts)
{
    // Emits no NodeChanged and leaves CurrentChoice alone; callers handle both.
    LevelCode = Level;
    AccountIds = Accounts.isEmpty() ? QStringLiteral("-1") : Accounts;
    ckcboDim->setVisible(MultiSelect);
    cboDim->setVisible(!MultiSelect);
    // Both lists are emptied before the early return, so no nodes of an earlier class remain when
    // no class is chosen.
    cboDim->clear();
    ckcboDim->SetItems({});
    const QString code = ClassCode();
    if (code.isEmpty())
        return;
    QStringList nodes;
    try {
        // The whole class comes first as node 0.
        nodes << QStringList{kWholeClass, Field(cboDimType->currentText(), 1), kWholeClass, QStringLiteral("-1"),
                             kWholeClass}
                     .join(QLatin1Char('|'));
        nodes << CompanyNodes(code, Field(cboDimType->currentText(), 2));
        if (code == kLayerClass)
            nodes << LayerNodes(LevelCode, AccountIds);
    } catch (const KwError&) {
        // A failure halfway drops the whole class item and the nodes already read too, so a
        // partial list is never offered.
        nodes.clear();
    }
    // Only the shown list is filled: a mode change reloads the nodes anyway.
    if (!MultiSelect) {
        cboDim->addItems(nodes);
        cboDim->setCurrentIndex(-1);
        return;
    }
    QStringList checks;
    checks.reserve(nodes.size());
    for (const QString& n : nodes)
        checks << CheckItem(n);
    ckcboDim->SetItems(checks);
    ckcboDim->SetHaveSplitChar(1);
}

void TDimensionalityFrame::SelectNodes(const QString& Nodes)
{
    if (MultiSelect) {
        // Only nodes present in the list are checked: "12,99" with 99 not listed checks 12.
        QStringList listed;
        for (const QString& n : Nodes.split(QLatin1Char(','), Qt::SkipEmptyParts))
            for (const QString& item : ckcboDim->Items())
                if (Field(item, 0) == n.trimmed())
                    listed << n.trimmed();
        ckcboDim->SetCheckedValues(listed.join(QLatin1Char(',')));
        return;
    }
    cboDim->setCurrentIndex(-1);
    // The single list takes the first number, so "12,15" selects 12. Without a match the index
    // stays -1 and CurrentChoice keeps its value.
    const QString wanted = Nodes.section(QLatin1Char(','), 0, 0).trimmed();
    for (int i = 0; i < cboDim->count(); ++i)
        if (FieldView(cboDim->itemText(i), 2) == wanted) {
            cboDim->setCurrentIndex(i);
            CurrentChoice = wanted;
            break;
        }
}

void TDimensionalityFrame::BuildParamSql(const QString& SerialNo, QString& Out) const
{
    const QString nodes = ChosenNodes();
    QStringList rows;
    const auto add = [&](const QString& Value) {
        QString row;
        FormatParamInsert(SerialNo, QStringLiteral("E"), Value, QStringLiteral("0"), QString(), row);
        rows << row;
    };
    // Node 0 does not say which class it means, so the class is stored instead: class "5" is
    // written as "-5", which ReadDimensionChoice turns back into class "5" with node "0".
    if (nodes == kWholeClass) {
        add(QLatin1Char('-') + ClassCode());
    } else {
        // Node 0 ticked along with others is left out: "0,12" writes one row, for 12. No choice
        // writes no rows.
        for (const QString& n : nodes.split(QLatin1Char(','), Qt::SkipEmptyParts))
            if (n != kWholeClass)
                add(n);
    }
    // Replaces whatever Out held rather than adding to it.
    Out = rows.join(QString());
}

TDimChoice ReadDimensionChoice(const QStringList& Values, int HistoryDate)
{
    TDimChoice choice;
    QStringList numbers, nodes;
    for (const QString& v : Values) {
        if (v.startsWith(QLatin1Char('-'))) {
            choice.ClassCode = v.mid(1);
            nodes << kWholeClass;
        } else {
            numbers << IdList(v);
        }
    }
    if (!numbers.isEmpty()) {
        // A nonzero date switches to the history table, where l_date must be part of the condition
        // to get that day's copy.
        const QString table = HistoryDate ? QStringLiteral("thistradetypes") : QStringLiteral("ttradetypes");
        const QString day = HistoryDate ? QStringLiteral(" and l_date = :day") : QString();
        const QStringList found = Open(
            QStringLiteral("select c_trade_type, l_dimserial_id, l_serial_id from ") + table + QStringLiteral(" where ") +
                BuildInListCondition(QStringLiteral("l_serial_id"), 1, numbers) + day,
            [](TKWQuery& q) { return Column(q, "c_trade_type") + QLatin1Char('|') + Column(q, "l_serial_id"); },
            HistoryDate ? TSqlBinds{{QStringLiteral("day"), HistoryDate}} : TSqlBinds{});
        for (const QString& f : found) {
            // For several nodes the last row read sets the class. Numbers not found in the table
            // do not reach Nodes.
            choice.ClassCode = Field(f, 0);
            nodes << Field(f, 1);
        }
    }
    choice.Nodes = nodes.join(QLatin1Char(','));
    return choice;
}

}  // namespace risk
