#include "bank/dealing/dealmgntcolorset.h"

#include "bank/dealing/dealrules.h"
#include "bank/dealing/framecolorset.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace bank {

TfrmDealMgntColorSet::TfrmDealMgntColorSet(QWidget* Owner) : TKwForm(Owner)
{
    setObjectName(QStringLiteral("frmDealMgntColorSet"));
    SetCaption(QStringLiteral("分发颜色设置"));
    auto* col = new QVBoxLayout(Client());
    frmDealMgntclrst = new TFrameColorSet(Client());
    frmDealMgntclrst->setObjectName(QStringLiteral("frmDealMgntclrst"));
    col->addWidget(frmDealMgntclrst, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    btnOk = new QPushButton(QStringLiteral("确定"), Client());
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel = new QPushButton(QStringLiteral("取消"), Client());
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnDefault = new QPushButton(QStringLiteral("恢复默认"), Client());
    btnDefault->setObjectName(QStringLiteral("btnDefault"));
    for (QPushButton* b : {btnOk, btnCancel, btnDefault})
        bottom->addWidget(b);
    col->addLayout(bottom);
    const char* captions[7] = {"买未执行的指令", "买部分执行的指令", "卖未执行的指令", "卖部分执行的指令",
                               "已完成的指令",   "已撤销的指令",     "已修改的指令"};
    std::vector<RColorConfigure> rows;
    for (int i = 0; i < 7; ++i)
        rows.push_back({QStringLiteral("SECTION_DEALMGNTCOLOR"), QStringLiteral("color%1").arg(i + 1),
                        kDealColourDefaults[i], QString::fromUtf8(captions[i])});
    frmDealMgntclrst->SetColorConfigures(rows);
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnDefault, &QPushButton::clicked, this, [this] { btnDefaultClick(); });
}

void TfrmDealMgntColorSet::btnOkClick()
{
    frmDealMgntclrst->Save();
    accept();
}

void TfrmDealMgntColorSet::btnDefaultClick()
{
    frmDealMgntclrst->RestoreDefaults();
}

bool ShowDealColorSet(QWidget* Owner)
{
    TfrmDealMgntColorSet dialog(Owner);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace bank
