#include "quotes/apphqbox.h"

#include "framework/data/common/debuginterface.h"
#include "framework/data/common/inifile.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/progdir.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/ui/forms/frmappmsgbox.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString kSection = QStringLiteral("现货");
const QString kBlank = QStringLiteral("\\!\\");

}  // namespace

QString GetHqConfigFolder()
{
    const QString dir = ProgramDir() + QStringLiteral("/config/hq/");
    return QDir().mkpath(dir) ? dir : QString();
}

QString HqBoxFile()
{
    const QString op = PlainOperatorNo();
    if (op.isEmpty())
        return {};
    const QString dir = GetHqConfigFolder();
    return dir.isEmpty() ? QString() : dir + QStringLiteral("hq_") + op + QStringLiteral(".ini");
}

void ReadHqBoxValue(const QString& section, const QString& key, const QString& def, QString& value)
{
    const QString file = HqBoxFile();
    value = file.isEmpty() ? QString() : IniFile(file).readString(section, key, def);
}

bool WriteHqBoxValue(const QString& section, const QString& key, const QString& value)
{
    const QString file = HqBoxFile();
    if (file.isEmpty())
        return false;
    IniFile ini(file);
    ini.writeString(section, key, value);
    return ini.save();
}

QString HqBoxMarketLimit(const QString& markets)
{
    auto has = [&](const char* m) { return markets.contains(QLatin1String(m)); };
    const bool mainland = has("1") || has("2");
    const bool hongKong = has("h") || has("H");
    if (mainland && hongKong)
        return QStringLiteral("1,2,h");
    if (mainland)
        return QStringLiteral("1,2");
    if (hongKong)
        return QStringLiteral("h");
    return {};
}

// ---- the list ---------------------------------------------------------------------------

QString THqBoxList::EncodeEntry(const QString& name, const QString& code, const QString& market, const QString& interCode)
{
    QString entry = name + QLatin1Char('|') + code + QLatin1Char('|') + market + QLatin1Char('|') + interCode;
    return entry.replace(QLatin1Char(' '), kBlank);
}

QString THqBoxList::EntryField(const QString& entry, int n)
{
    QString field = entry.section(QLatin1Char('|'), n, n);
    return field.replace(kBlank, QStringLiteral(" "));
}

void THqBoxList::Load(const QString& text)
{
    entries_ = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
}

QString THqBoxList::Text() const
{
    return entries_.join(QLatin1Char(','));
}

bool THqBoxList::Add(const QString& entry)
{
    if (entries_.contains(entry))
        return false;
    entries_.append(entry);
    return true;
}

void THqBoxList::Remove(int row)
{
    if (row >= 0 && row < entries_.size())
        entries_.removeAt(row);
}

int THqBoxList::MoveUp(int row)
{
    if (row <= 0 || row >= entries_.size())
        return row;
    entries_.swapItemsAt(row, row - 1);
    return row - 1;
}

int THqBoxList::MoveDown(int row)
{
    if (row < 0 || row >= entries_.size() - 1)
        return row;
    entries_.swapItemsAt(row, row + 1);
    return row + 1;
}

// ---- the window -------------------------------------------------------------------------

TfrmHqBox::TfrmHqBox(std::unique_ptr<IHqBoxStockPicker> picker, QWidget* parent)
    : TKwForm(parent), picker_(std::move(picker))
{
    setupUi();
    if (picker_) {
        QString markets;
        try {
            markets = GetCompanyMarketList();
        } catch (const KwError& e) {
            // Without the cache the picker offers every market; the box still works.
            DebugInfo(QStringLiteral("AppHqBox"), e.message(), 3);
        }
        picker_->SetMarketLimit(HqBoxMarketLimit(markets));
    }
}

TfrmHqBox::~TfrmHqBox() = default;

void TfrmHqBox::setupUi()
{
    setObjectName(QStringLiteral("frmHqBox"));
    SetCaption(QStringLiteral("自选行情"));
    SetBorderStyle(TFormBorderStyle::bsDialog);
    QWidget* client = Client();
    auto* root = new QVBoxLayout(client);

    lblTitle = new QLabel(QStringLiteral("添加常用证券代码"), client);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblHint = new QLabel(QStringLiteral("随时切换常用证券的行情"), client);
    lblHint->setObjectName(QStringLiteral("lblHint"));
    root->addWidget(lblTitle);
    root->addWidget(lblHint);

    auto* pickRow = new QHBoxLayout;
    if (picker_) {
        picker_->Widget()->setParent(client);
        picker_->Widget()->setObjectName(QStringLiteral("bcStockCode"));
        pickRow->addWidget(picker_->Widget(), 1);
    }
    btnAdd = new QPushButton(QStringLiteral("添加"), client);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    btnDelete = new QPushButton(QStringLiteral("删除"), client);
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    pickRow->addWidget(btnAdd);
    pickRow->addWidget(btnDelete);
    root->addLayout(pickRow);

    auto* gridRow = new QHBoxLayout;
    grdStock = new QTableWidget(0, 2, client);
    grdStock->setObjectName(QStringLiteral("grdStock"));
    // name and code only, no title row
    grdStock->horizontalHeader()->hide();
    grdStock->verticalHeader()->hide();
    grdStock->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdStock->setSelectionMode(QAbstractItemView::SingleSelection);
    grdStock->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdStock->horizontalHeader()->setStretchLastSection(true);
    grdStock->setColumnWidth(0, 200);
    gridRow->addWidget(grdStock, 1);
    auto* moveCol = new QVBoxLayout;
    btnUp = new QPushButton(QStringLiteral("↑"), client);
    btnUp->setObjectName(QStringLiteral("btnUp"));
    btnUp->setToolTip(QStringLiteral("合约上移"));
    btnUp->setFixedWidth(28);
    btnDown = new QPushButton(QStringLiteral("↓"), client);
    btnDown->setObjectName(QStringLiteral("btnDown"));
    btnDown->setToolTip(QStringLiteral("合约下移"));
    btnDown->setFixedWidth(28);
    moveCol->addStretch();
    moveCol->addWidget(btnUp);
    moveCol->addWidget(btnDown);
    moveCol->addStretch();
    gridRow->addLayout(moveCol);
    root->addLayout(gridRow, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOk = new QPushButton(QStringLiteral("确定"), client);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel = new QPushButton(QStringLiteral("取消"), client);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    root->addLayout(buttons);
    SetClientSize(420, 360);

    connect(btnAdd, &QPushButton::clicked, this, &TfrmHqBox::btnAddClick);
    connect(btnDelete, &QPushButton::clicked, this, &TfrmHqBox::btnDeleteClick);
    connect(btnUp, &QPushButton::clicked, this, &TfrmHqBox::btnUpClick);
    connect(btnDown, &QPushButton::clicked, this, &TfrmHqBox::btnDownClick);
    connect(btnOk, &QPushButton::clicked, this, &TfrmHqBox::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

void TfrmHqBox::showEvent(QShowEvent* event)
{
    QString text;
    ReadHqBoxValue(kSection, QStringLiteral("LOL"), QString(), text);
    list_.Load(text);
    FillGrid(list_.Count() > 0 ? 0 : -1);
    TKwForm::showEvent(event);
}

void TfrmHqBox::FillGrid(int currentRow)
{
    grdStock->setRowCount(list_.Count());
    for (int row = 0; row < list_.Count(); ++row) {
        const QString& entry = list_.Entries().at(row);
        for (int col = 0; col < 2; ++col) {
            auto* item = new QTableWidgetItem(THqBoxList::EntryField(entry, col));
            grdStock->setItem(row, col, item);
        }
    }
    if (currentRow >= 0 && currentRow < list_.Count())
        grdStock->setCurrentCell(currentRow, 0);
}

void TfrmHqBox::btnAddClick()
{
    if (!picker_)
        return;
    const QString name = picker_->GetStockName();
    const QString code = picker_->GetStockCode();
    const QString interCode = picker_->GetInterCode();
    if (name.isEmpty() || code.isEmpty() || interCode.isEmpty())
        return;
    const QString entry = THqBoxList::EncodeEntry(name, code, picker_->GetMarketNo(), interCode);
    if (!list_.Add(entry)) {
        ShowMessageBox(QStringLiteral("列表中已有") + name + QStringLiteral("。"), QStringLiteral("提示"));
    } else {
        FillGrid(list_.Count() - 1);
    }
    picker_->Clear();
    picker_->ResetValidation();
}

void TfrmHqBox::btnDeleteClick()
{
    const int row = grdStock->currentRow();
    if (row >= 0 && row < list_.Count())
        list_.Remove(row);
    FillGrid(qMin(row, list_.Count() - 1));
}

void TfrmHqBox::btnUpClick()
{
    FillGrid(list_.MoveUp(grdStock->currentRow()));
}

void TfrmHqBox::btnDownClick()
{
    FillGrid(list_.MoveDown(grdStock->currentRow()));
}

void TfrmHqBox::btnOkClick()
{
    WriteHqBoxValue(kSection, QStringLiteral("LOL"), GetPGridText());
    done(mrOk);
}
