#include "bank/frame/tickedrowsedit.h"

#include "framework/ui/controls/datagrid.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/controls/kwbutton.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QTableView>

#include <string_view>

namespace bank {

TTickedRowsEdit::TTickedRowsEdit(QWidget* Owner, const char* KeyField, bool Trimmed)
    : TKwForm(Owner), key_(KeyField), trimmed_(Trimmed)
{
}

void TTickedRowsEdit::MakeRows(const char* Name, std::span<const TDataGridColumn> Columns,
                               std::initializer_list<const char*> Keys)
{
    columns_.assign(Columns.begin(), Columns.end());
    rows_ = new TKwDataSet(this);
    rows_->setObjectName(QLatin1String(Name));
    rows_->SetSyncReq(true);
    rows_->SetUpdaterMode(TLSUpdaterMode::apAfterPost);
    for (const TDataGridColumn& c : columns_) {
        bool key = false;
        for (const char* k : Keys)
            key = key || std::string_view(c.field) == k;
        rows_->AddField(QString::fromLatin1(c.field), c.type, c.size, key,
                        std::string_view(c.field) == "check_flag" ? TKwFieldDef::fkInternalCalc : TKwFieldDef::fkData);
    }
    model_ = new TDataGridModel(rows_, this);
    model_->TickField = QStringLiteral("check_flag");
    model_->OnTick = [this](int Row, bool On) { TickChanged(Row, On); };
}

QTableView* TTickedRowsEdit::MakeGrid(QWidget* Parent, const char* Name)
{
    return MakeDataGrid(Parent, QLatin1String(Name), {.model = model_});
}

void TTickedRowsEdit::AddButtons(QBoxLayout* Layout)
{
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    const auto button = [&](TKwButton*& b, const char* name, const char* caption) {
        b = new TKwButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        buttons->addWidget(b);
    };
    button(btnAdd, "btnAdd", "新增");
    button(btnModify, "btnModify", "修改");
    button(btnDelete, "btnDelete", "删除");
    button(btnOk, "btnOk", "确定");
    button(btnCancle, "btnCancle", "取消");
    btnCancle->SetModalResult(mrCancel);
    Layout->addLayout(buttons);
    connect(btnAdd, &QAbstractButton::clicked, this, [this] { btnAddClick(); });
    connect(btnModify, &QAbstractButton::clicked, this, [this] { btnModifyClick(); });
    connect(btnDelete, &QAbstractButton::clicked, this, [this] { btnDeleteClick(); });
    connect(btnOk, &QAbstractButton::clicked, this, [this] { btnOkClick(); });
    connect(btnCancle, &QAbstractButton::clicked, this, [this] { done(mrCancel); });
}

void TTickedRowsEdit::ShowColumns(QTableView* Grid)
{
    InstallColumns(Grid, model_, columns_);
}

QString TTickedRowsEdit::Cell(int Row, const char* Field) const
{
    TKwField* f = rows_->FindField(QString::fromLatin1(Field));
    if (!f || Row < 0 || Row >= rows_->RecordCount())
        return QString();
    const QString text = rows_->TextAt(Row, f->Index());
    return trimmed_ ? text.trimmed() : text;
}

int TTickedRowsEdit::RowOf(const QString& Key) const
{
    const QString key = trimmed_ ? Key.trimmed() : Key;
    const int rows = rows_->Active() ? rows_->RecordCount() : 0;
    for (int i = 0; i < rows; ++i)
        if (Cell(i, key_) == key)
            return i;
    return -1;
}

void TTickedRowsEdit::ShowTicks()
{
    const int rows = rows_->Active() ? rows_->RecordCount() : 0;
    model_->Ticked.clear();
    for (int i = 0; i < rows; ++i)
        model_->SetTick(i, !ticked_.isEmpty() && Cell(i, key_) == ticked_);
}

void TTickedRowsEdit::TickChanged(int Row, bool Ticked)
{
    if (mode_ == QLatin1String("0") || !rows_->Active() || rows_->IsEmpty()) {
        ShowTicks();
        return;
    }
    Tick(Ticked ? Cell(Row, key_) : QString());
}

void TTickedRowsEdit::EnableRowButtons(bool RowTicked)
{
    const bool editable = RowTicked && mode_ != QLatin1String("0");
    btnModify->setEnabled(editable);
    btnDelete->setEnabled(editable);
}

void TTickedRowsEdit::LockButtons()
{
    for (TKwButton* b : {btnAdd, btnModify, btnDelete, btnCancle})
        b->setEnabled(false);
}

}  // namespace bank
