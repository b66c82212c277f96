#include "instructions/shared/samereversehint.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/kwdataset.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/forms/kwforms.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <memory>

namespace instructions {

namespace {

QString Decoded(const char* gbk)
{
    return gbk ? GbkDecode(gbk) : QString();
}

std::unique_ptr<TKwDataSet> Open(const QString& Sql)
{
    if (Sql.isEmpty())
        return nullptr;
    auto q = std::make_unique<TKwDataSet>();
    q->SetSyncReq(true);
    q->SetSQLText(Sql);
    q->Open();
    return q;
}

bool HasRows(const std::unique_ptr<TKwDataSet>& q)
{
    return q && !q->IsEmpty();
}

QGroupBox* Panel(const char* name, const QString& title, TKwDataSet* rows, QWidget* parent)
{
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(QString::fromLatin1(name));
    auto* grid = new QTableView(box);
    grid->setObjectName(QString::fromLatin1(name) + QStringLiteral("Grid"));
    grid->setModel(new TKwDataSetModel(rows, grid));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->horizontalHeader()->setStretchLastSection(true);
    auto* lay = new QVBoxLayout(box);
    lay->addWidget(grid);
    return box;
}

}  // namespace

bool ShowSameReverseHint(int PresetFlag, const QString& SameSql, const QString& ReverseSql, int CombiId, int FundId)
{
    Q_UNUSED(PresetFlag);
    const auto same = Open(SameSql);
    const auto reverse = Open(ReverseSql);
    if (!HasRows(same) && !HasRows(reverse))
        return true;
    QString fund, combi;
    {
        TMemStoreRef<IFundInfo> funds("FundInfo");
        if (const RFundinfo* f = funds->GetFund(FundId))
            fund = Decoded(f->FundName);
        TMemStoreRef<ICombi> combis("Combi");
        if (const RCombi* c = combis->GetCombi(CombiId))
            combi = Decoded(c->CombiName);
    }
    TKwForm form;
    form.setObjectName(QStringLiteral("frmSameReverseHint"));
    form.SetCaption(QStringLiteral("同反向指令信息提示"));
    auto* lay = new QVBoxLayout(form.Client());
    auto* head = new QLabel(GetAccountCaption() + QStringLiteral("：") + fund + QStringLiteral("    组合：") + combi,
                            form.Client());
    head->setObjectName(QStringLiteral("lblAccount"));
    lay->addWidget(head);
    if (HasRows(same))
        lay->addWidget(Panel("gbSame", QStringLiteral("同向指令"), same.get(), form.Client()));
    if (HasRows(reverse))
        lay->addWidget(Panel("gbReverse", QStringLiteral("反向指令"), reverse.get(), form.Client()));
    auto* bar = new QHBoxLayout;
    bar->addStretch();
    auto* ok = new QPushButton(QStringLiteral("继续"), form.Client());
    ok->setObjectName(QStringLiteral("btnContinue"));
    auto* cancel = new QPushButton(QStringLiteral("取消"), form.Client());
    cancel->setObjectName(QStringLiteral("btnCancel"));
    bar->addWidget(ok);
    bar->addWidget(cancel);
    lay->addLayout(bar);
    QObject::connect(ok, &QPushButton::clicked, &form, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &form, &QDialog::reject);
    form.SetClientSize(640, 360);
    return form.exec() == QDialog::Accepted;
}

}  // namespace instructions
