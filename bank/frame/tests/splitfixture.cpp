/*
 * Gives the probe frame a call handler that records each call and answers as the test tells it,
 * and shows a split form whose load errors come back as text.
 */
#include "bank/frame/tests/splitfixture.h"

#include "framework/data/common/kwerror.h"

#include <QApplication>

namespace bankprobe {

bool TbsfrmBondDetail::DoFrameCall(const QString& Name, const QVariantList& Args)
{
    // Recorded before the hook runs, so calls made from within DuringCall are listed after this
    // one.
    Heard << objectName() + QLatin1Char(':') + Name;
    if (DuringCall)
        DuringCall();
    return Answer;
}

}  // namespace bankprobe

SplitFormFixture::SplitFormFixture() : form_(std::make_unique<bank::TfrmBaseSplitForm>())
{
    form_->resize(900, 700);
    form_->show();
    QApplication::processEvents();
}

SplitFormFixture::~SplitFormFixture() = default;

QString SplitFormFixture::Load(const QString& Text)
{
    try {
        form_->LoadLayoutText(Text);
    } catch (const KwError& e) {
        return e.message();
    }
    return QString();
}
