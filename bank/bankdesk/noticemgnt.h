#pragma once
// "公告信息维护": the system notices kept under four-eyes control in the extended maintenance
// list; a logout withdraws a notice from "公告信息查询".

#include "bank/frame/mgntframeex.h"
#include "bank/frame/mgnttemplateex.h"

namespace bank {

class TfmNoticeMgnt : public TfmBaseMgntTemplateFrameEx {
    Q_OBJECT
public:
    explicit TfmNoticeMgnt(QWidget* Parent = nullptr);

protected:
    void SetupFrame(const QString& Param) override;
    void AfterQuery() override;
};

class TfrmNoticeMgntDemo : public TfrmBaseMgntTemplateEx {
    Q_OBJECT
public:
    explicit TfrmNoticeMgntDemo(QWidget* Parent = nullptr);
    TfmNoticeMgnt* fmNotice;
};

}  // namespace bank
