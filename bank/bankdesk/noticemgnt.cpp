#include "bank/bankdesk/noticemgnt.h"

#include "bank/frame/toolbar.h"
#include "framework/data/common/exportdef.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/data/query/ovsdb_reg.h"

#include <QVBoxLayout>

namespace bank {

namespace {

constexpr const char* kMenuNo = "9010";

struct Column {
    const char* name;
    const char* caption;
    bool text;
};
const Column kColumns[] = {
    {"l_serial_no", "序号", false},      {"vc_title", "标题", true},          {"l_begin_date", "开始日期", false},
    {"l_begin_time", "开始时间", false}, {"l_end_date", "结束日期", false},   {"l_end_time", "结束时间", false},
    {"vc_content", "内容", true},        {"vc_operator_nos", "操作员", true}, {"c_allow_login", "允许登录", true},
    {"c_status", "状态", true},
};

}  // namespace

TfmNoticeMgnt::TfmNoticeMgnt(QWidget* Parent) : TfmBaseMgntTemplateFrameEx(Parent)
{
    setObjectName(QStringLiteral("fmNoticeMgnt"));
    FCheckEnabled = true;
    TSQLParam& t = SQLParser.SQLParam;
    t.TableName = QStringLiteral("tsysnotice");
    QStringList names;
    for (const Column& c : kColumns) {
        const QString name = QString::fromLatin1(c.name);
        t.AllFields.push_back({name, name.toUpper(), c.text});
        names << name;
    }
    t.KeyFields = {t.AllFields.front()};
    t.UpdateFields.assign(t.AllFields.begin() + 1, t.AllFields.end());
    t.StateField = QStringLiteral("c_status");
    t.StateValue = QStringLiteral("0");
    SQLParser.SetSQL({QStringLiteral("select ") + names.join(QLatin1Char(',')) +
                      QStringLiteral(" from tsysnotice where 1 = 1 order by l_serial_no")});
    for (const Column& c : kColumns)
        queryInfo->AddField(QString::fromLatin1(c.name).toUpper(), kwfield::ftString);
    for (const char* f : {"VC_INPUT_FLAG", "VC_CHECK_FLAG"})
        queryInfo->AddField(QString::fromLatin1(f), kwfield::ftString);
    queryChkInfo->SetSQLText(QStringLiteral("select b.l_input_no, a.") + names.join(QStringLiteral(",a.")) +
                             QStringLiteral(", b.c_input_flag, b.c_check_flag, b.l_input_operator, b.l_input_date "
                                            "from tchecksysnotice a, tcheck b where a.l_input_no = b.l_input_no"));
    queryChkInfo->AddField(QStringLiteral("L_INPUT_NO"), kwfield::ftString);
    for (const Column& c : kColumns)
        queryChkInfo->AddField(QString::fromLatin1(c.name).toUpper(), kwfield::ftString);
    for (const char* f : {"C_INPUT_FLAG", "C_CHECK_FLAG", "L_INPUT_OPERATOR", "L_INPUT_DATE"})
        queryChkInfo->AddField(QString::fromLatin1(f), kwfield::ftString);
    btnExport->show();
}

void TfmNoticeMgnt::AfterQuery()
{
    // The models take captions once their datasets are open.
    for (auto [model, ds] : {std::pair<TKwDataSetModel*, TKwDataSet*>{DataSourceInfo, queryInfo},
                             std::pair<TKwDataSetModel*, TKwDataSet*>{DataSourceChkInfo, queryChkInfo}}) {
        if (!ds->Active())
            continue;
        for (int i = 0; i < ds->FieldCount(); ++i) {
            const QString name = ds->Fields(i).FieldName().toLower();
            QString caption;
            for (const Column& c : kColumns)
                if (name == QLatin1String(c.name))
                    caption = QString::fromUtf8(c.caption);
            if (name == u"vc_input_flag" || name == u"c_input_flag")
                caption = QStringLiteral("操作类型");
            else if (name == u"vc_check_flag" || name == u"c_check_flag")
                caption = QStringLiteral("复核状态");
            else if (name == u"l_input_no")
                caption = QStringLiteral("申请号");
            else if (name == u"l_input_operator")
                caption = QStringLiteral("录入人");
            else if (name == u"l_input_date")
                caption = QStringLiteral("录入日期");
            if (!caption.isEmpty())
                model->setHeaderData(i, Qt::Horizontal, caption);
        }
    }
}

void TfmNoticeMgnt::SetupFrame(const QString&)
{
    FRecordCaption = QStringLiteral("公告");
    FLayoutMenuOnRightClick = true;
    // The window passes no parameter: the menu's rights are the frame's own.
    QString rights;
    GetMenuRights(QString::fromLatin1(kMenuNo), rights);
    FCanOperate = rights.contains(QLatin1Char('1'));
    FCanCheck = rights.contains(QLatin1Char('2'));
}

TfrmNoticeMgntDemo::TfrmNoticeMgntDemo(QWidget* Parent) : TfrmBaseMgntTemplateEx(Parent)
{
    setObjectName(QStringLiteral("frmNoticeMgntDemo"));
    SetCaption(QStringLiteral("公告信息维护"));
    tbsBase->Caption = QStringLiteral("公告信息");
    pgBase->setTabText(0, tbsBase->Caption);
    fmNotice = new TfmNoticeMgnt(tbsBase);
    auto* box = new QVBoxLayout(tbsBase);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(fmNotice);
    pnlBar->show();
    InitTemplateFrames();
}

}  // namespace bank

// The menu opener of "公告信息维护"; the module and its parameter are not used.
TARN_EXPORT void* NoticeMgnt(const char16_t*, const char16_t*, char16_t* errorText, int errorSize)
{
    ToExportText(QString(), errorText, errorSize);
    return new bank::TfrmNoticeMgntDemo();
}
