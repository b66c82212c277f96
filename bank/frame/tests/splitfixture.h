#pragma once
// A split form hosted as the interbank windows host it, on the stand-in skin, with two module
// windows a layout text can name: the detail frame and the list frame, each on its own form.

#include "bank/frame/ubaseform.h"
#include "bank/frame/ubaseframe.h"
#include "bank/frame/ubasesplitform.h"

#include "framework/ui/forms/tests/skinfixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace bankprobe {

class TbsfrmBondDetail : public bank::TBaseFrame {
    Q_OBJECT
public:
    using bank::TBaseFrame::TBaseFrame;
    bool DoFrameCall(const QString& Name, const QVariantList& Args) override;
    QStringList Heard;
    bool Answer = true;
    std::function<void()> DuringCall;
};

class TbsfrmBondList : public TbsfrmBondDetail {
    Q_OBJECT
public:
    using TbsfrmBondDetail::TbsfrmBondDetail;
};

}  // namespace bankprobe

class SplitFormFixture : public ::testing::Test {
public:
    SplitFormFixture();
    ~SplitFormFixture() override;
    // A module window hosting a new frame of type T, added to the form's module list.
    template <typename T>
    T* AddModule(const QString& Name)
    {
        auto* host = new bank::TfrmBaseForm;
        auto* frame = new T(host->Client());
        bank::SetAlign(frame, bank::TAlign::alClient);
        host->ModuleClassName = bank::ShortClassName(frame);
        host->SetCaption(Name);
        form_->ModuleList()->Add(frame, host, Name);
        return frame;
    }
    // Reads Text into the root; the error's message, empty when none.
    QString Load(const QString& Text);
    QString Text() const { return form_->LayoutToText(form_->plRootArea); }

    ProbeSkin skin_;
    std::unique_ptr<bank::TfrmBaseSplitForm> form_;
};
