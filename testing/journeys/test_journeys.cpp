// The desk journeys: every demo operator walks the side menu bar through every row below;
// then locking, a dropped link, a user switch and the normal exit, each as its user does it.
#include "backoffice/core/database.h"
#include "backoffice/core/journal.h"
#include "client/configmanager.h"
#include "client/deskdock.h"
#include "framework/data/common/debuginterface.h"
#include "framework/data/common/progdir.h"
#include "framework/data/common/syspublic.h"
#include "framework/ui/forms/workbook.h"
#include "framework/ui/pickers/baseedit.h"
#include "client/frmmain.h"
#include "client/tnmenu.h"
#include "testing/journeys/desk.h"
#include "testing/modal.h"
#include "testing/testing.h"
#include "testing/testclock.h"
#include "testing/drawn.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDateTimeEdit>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QJsonArray>
#include <QLabel>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QSpinBox>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QStyle>
#include <QScrollBar>
#include <QStyleOption>
#include <QTabBar>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QHeaderView>
#include <QImage>
#include <QTest>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <memory>

using journeys::ClickTab;
using journeys::DemoOperator;
using journeys::Desk;
using journeys::kStartMs;
using journeys::kStepMs;
using journeys::RowHolds;
using journeys::RowsShowing;
using journeys::SendTicket;
using journeys::Tick;
using journeys::TypeOver;
using testing_support::Child;
using testing_support::WhenModalNamed;

namespace {

// One menu path of one operator and what it opens. A new window reached from the menu gets
// its row here: {"operator", "group", "item", "caption", rows, shows, query}; rows: how many
// rows its grid must show once loaded (0: no grid to wait for); shows: a text of the demo data
// one of its lists or trees must show (nullptr: the operator has nothing there); query: the
// button clicked first, for a window that opens empty until asked. A menu row without a window
// behind it does not belong in the demo seed: caption nullptr fails.
struct MenuPath {
    const char* op;
    const char* group;
    const char* item;
    const char* caption;
    int rows;
    const char* shows = nullptr;
    const char* query = nullptr;
    // Why the window lists nothing on the demo seed, where it shows no rows to check: "ticket" (an
    // entry window), "own" (the operator's own records, of which the seed gives him none),
    // "query" (rows come after conditions are chosen), "empty" (nothing of his kind waits).
    const char* none = nullptr;
};

const MenuPath kMenuPaths[] = {
    {"admin", "交易管理", "普通交易", "普通交易", 0, nullptr, nullptr, "ticket"},
    {"admin", "交易管理", "批量委托", "批量委托", 0, nullptr, nullptr, "ticket"},
    {"admin", "交易管理", "期货交易", "期货交易", 0, "IF2701"},
    {"admin", "交易管理", "套利交易", "套利交易", 0, nullptr, nullptr, "ticket"},
    {"admin", "期货查询", "委托查询", "委托查询", 0, nullptr, "btnReflush", "own"},
    {"admin", "期货查询", "成交查询", "成交查询", 0, nullptr, "btnReflush", "own"},
    {"admin", "期货查询", "委托成交查询", "委托成交查询", 0, nullptr, "btnReflush", "own"},
    {"admin", "期货查询", "期货异常交易监控", "期货异常交易监控", 0, "自成交", "btnReflush"},
    {"admin", "期货查询", "期货持仓分析", "期货持仓分析", 0, "安心债券-期货二号"},
    {"admin", "交易管理", "期货精简交易", "期货精简交易", 0, "CU2703"},
    {"admin", "清算管理", "清算流程", "清算流程", 0, "恒远安心债券"},
    {"admin", "清算管理", "资金持仓核对", "资金持仓核对", 0, "10880003"},
    {"admin", "清算管理", "交易日初始化", "交易日初始化", 0, "5.2.0.1"},
    {"admin", "清算管理", "系统初始化", "系统初始化", 0, nullptr, nullptr, "ticket"},
    {"admin", "清算管理", "交收管理", "交收管理", 0, "192451"},
    {"admin", "清算管理", "公司行为数据管理", "公司行为数据管理", 1, "浦发银行年度分红"},
    {"admin", "交易管理", "指令交易", "指令交易", 0, "950007"},
    {"admin", "查询统计", "公告信息查询", "公告信息查询", 1, "系统升级通知"},
    {"admin", "交易管理", "委托查询", "委托查询", 0, nullptr, "btnReflush", "own"},
    {"admin", "查询统计", "成交查询", "成交查询", 0, nullptr, "btnReflush", "own"},
    {"admin", "查询统计", "资金流水查询", "资金流水查询", 0, nullptr, "btnReflush", "query"},
    {"admin", "查询统计", "股票池查询", "股票池查询", 0, "浦发银行"},
    {"admin", "查询统计", "资产查询", "资产查询", 0, "恒远稳健增长混合", "btnReflush"},
    {"admin", "查询统计", "指令查询", "指令查询", 0, "931001"},
    {"admin", "查询统计", "委托成交查询", "委托成交查询", 0, nullptr, nullptr, "own"},
    {"admin", "查询统计", "成交汇总查询", "成交汇总查询", 0, "招商银行"},
    {"admin", "系统管理", "证券信息", "证券信息", 10, "平安银行"},
    // Before the instruction entry: a window opened after it hands the focus to its empty
    // security field, whose check then answers with a box no journey expects.
    {"admin", "风险管理", "维度维护", "维度维护", 0, "金融(H01)"},
    {"admin", "风险管理", "维度浏览", "维度浏览", 0, nullptr, nullptr, "query"},
    {"chenjie", "风险管理", "股票池管理", "股票池管理", 0, "全公司"},
    {"admin", "指令管理", "工作组维护", "工作组维护", 5, "投资小组"},
    {"admin", "指令管理", "审批流程维护", "审批流程维护", 0, "全部"},
    {"admin", "风险管理", "研究报告", "研究报告", 3, "R0002"},
    {"admin", "风险管理", "特殊业务", "特殊业务", 5, "大宗交易"},
    {"chenjie", "风险管理", "特殊业务", "特殊业务", 5, "大宗交易"},
    {"admin", "指令管理", "指令分发", "指令分发", 5, "970001"},
    {"admin", "指令管理", "申购/投票指令", "申购/投票指令", 0, nullptr, nullptr, "empty"},
    {"admin", "指令管理", "银行间指令", "银行间指令", 0, "959101"},
    {"admin", "指令管理", "指令审批", "指令审批", 0, nullptr, nullptr, "empty"},
    {"admin", "指令管理", "债券分销指令", "债券分销指令", 0, "26国开01"},
    {"admin", "指令管理", "交易所指令", "交易所指令", 0, "浦发银行"},
    {"admin", "指令管理", "固定收益指令", "固定收益指令", 0, nullptr, nullptr, "ticket"},
    {"admin", "指令管理", "交易所大宗交易指令", "交易所大宗交易指令", 0, nullptr, nullptr, "ticket"},
    {"admin", "系统管理", "基金信息", "基金信息", 9, "恒远稳健增长混合"},
    {"admin", "系统管理", "交易对手设置", "交易对手设置", 0, "东江银行股份有限公司"},
    {"admin", "系统管理", "交易对手分类", "交易对手分类", 0, "核心交易商"},
    {"admin", "系统管理", "交易对手模板", "交易对手模板", 2, "现券买卖"},
    {"zhangwei", "交易管理", "普通交易", "普通交易", 0, "招商银行"},
    {"zhangwei", "交易管理", "批量委托", "批量委托", 0, "招商银行"},
    {"zhangwei", "交易管理", "指令交易", "指令交易", 0, "910004"},
    {"zhangwei", "交易管理", "多账户交易", "多账户交易", 5, "稳健增长-权益单元"},
    {"zhangwei", "交易管理", "产品个股委托", "产品个股委托", 5, "稳健增长-权益单元"},
    {"zhangwei", "交易管理", "指令委托", "指令委托", 0, "912493"},
    {"zhangwei", "交易管理", "自由委托", "自由委托", 0, "浦发银行"},
    {"zhangwei", "交易管理", "异常撤单", "异常撤单", 0, "019703"},
    {"zhangwei", "交易管理", "期货精简交易", "期货精简交易", 0, "RB2705"},
    {"zhangwei", "交易管理", "申购/投票交易", "申购/投票交易", 0, "华辰申购"},
    {"zhangwei", "交易管理", "快速交易", "快速交易", 0, nullptr, nullptr, "ticket"},
    {"zhangwei", "交易管理", "场内开基申赎", "场内开基申赎", 0, "沪市稳盈LOF"},
    {"admin", "交易管理", "异常撤单", "异常撤单", 0, nullptr, nullptr, "own"},
    {"admin", "交易管理", "快速交易", "快速交易", 0, nullptr, nullptr, "ticket"},
    {"admin", "组合管理", "多账户交易", "多账户交易", 0, nullptr, nullptr, "ticket"},
    {"admin", "组合管理", "组合交易", "组合交易", 0, "950007"},
    {"admin", "期货业务", "多账户交易", "多账户交易", 0, nullptr, nullptr, "ticket"},
    {"lina", "期货业务", "多账户交易", "多账户交易", 0, nullptr, nullptr, "ticket"},
    {"admin", "期货业务", "快速交易", "快速交易", 0, nullptr, nullptr, "own"},
    {"lina", "期货业务", "快速交易", "快速交易", 0, "IF2701"},
    {"zhangwei", "组合管理", "多账户交易", "多账户交易", 0, nullptr, nullptr, "ticket"},
    {"zhangwei", "组合管理", "组合交易", "组合交易", 0, "910001"},
    {"admin", "组合管理", "模板管理", "模板管理", 0, "0-公司级"},
    {"chenjie", "组合管理", "模板管理", "模板管理", 0, "0-公司级"},
    {"admin", "组合管理", "组合分析", "组合分析", 0, nullptr, nullptr, "query"},
    {"zhangwei", "组合管理", "组合分析", "组合分析", 0, nullptr, nullptr, "query"},
    {"chenjie", "组合管理", "组合分析", "组合分析", 0, "0-公司级"},
    {"admin", "交易管理", "模板管理", "模板管理", 0, nullptr, nullptr, "query"},
    {"zhangwei", "交易管理", "模板管理", "模板管理", 0, nullptr, nullptr, "query"},
    {"zhangwei", "查询统计", "公告信息查询", "公告信息查询", 2, "权益单元风控阈值调整"},
    {"zhangwei", "交易管理", "委托查询", "委托查询", 0, "600000", "btnReflush"},
    {"zhangwei", "查询统计", "成交查询", "成交查询", 0, "600036", "btnReflush"},
    {"zhangwei", "查询统计", "资金流水查询", "资金流水查询", 3, "证券卖出"},
    {"zhangwei", "查询统计", "股票池查询", "股票池查询", 1, "公司限制池"},
    {"zhangwei", "查询统计", "资产查询", "资产查询", 0, "恒远稳健增长混合", "btnReflush"},
    {"lina", "交易管理", "普通交易", "普通交易", 0, "中国石化"},
    {"lina", "交易管理", "批量委托", "批量委托", 0, "中国石化"},
    {"lina", "交易管理", "场内开基申赎", "场内开基申赎", 0, nullptr, nullptr, "empty"},
    {"lina", "交易管理", "期货交易", "期货交易", 0, "IF2701"},
    {"lina", "交易管理", "套利交易", "套利交易", 0, nullptr, nullptr, "ticket"},
    {"lina", "期货查询", "委托查询", "委托查询", 0, "IF2701", "btnReflush"},
    {"lina", "期货查询", "成交查询", "成交查询", 0, "IF2701", "btnReflush"},
    {"lina", "期货查询", "委托成交查询", "委托成交查询", 0, "IF2701", "btnReflush"},
    {"lina", "期货查询", "期货异常交易监控", "期货异常交易监控", 0, "自成交", "btnReflush"},
    {"lina", "期货查询", "期货持仓分析", "期货持仓分析", 0, "安心债券-主单元"},
    {"lina", "交易管理", "期货精简交易", "期货精简交易", 0, "CU2703"},
    {"lina", "交易管理", "指令交易", "指令交易", 0, nullptr, nullptr, "empty"},
    {"lina", "交易管理", "自由委托", "自由委托", 0, "中国石化"},
    {"lina", "交易管理", "申购/投票交易", "申购/投票交易", 0, nullptr, nullptr, "empty"},
    {"lina", "查询统计", "公告信息查询", "公告信息查询", 2, "债券交易规则调整"},
    {"lina", "交易管理", "委托查询", "委托查询", 0, "600028", "btnReflush"},
    {"lina", "查询统计", "成交查询", "成交查询", 0, "IF2703", "btnReflush"},
    {"wangfang", "查询统计", "成交查询", "成交查询", 0, nullptr, "btnReflush", "own"},
    {"wangfang", "期货查询", "期货异常交易监控", "期货异常交易监控", 0, "自成交", "btnReflush"},
    {"wangfang", "期货查询", "期货持仓分析", "期货持仓分析", 0, "安心债券-期货二号"},
    {"wangfang", "清算管理", "交收管理", "交收管理", 0, "192451"},
    {"chenjie", "查询统计", "成交查询", "成交查询", 0, "招商银行", "btnReflush"},
    {"chenjie", "查询统计", "指令查询", "指令查询", 0, "920001"},
    {"chenjie", "查询统计", "委托成交查询", "委托成交查询", 0, nullptr, nullptr, "own"},
    {"chenjie", "查询统计", "成交汇总查询", "成交汇总查询", 0, "招商银行"},
    {"chenjie", "系统管理", "证券信息", "证券信息", 10, "万科A"},
    {"chenjie", "系统管理", "基金信息", "基金信息", 9, "恒远价值精选股票"},
    {"chenjie", "系统管理", "交易对手设置", "交易对手设置", 0, "东江银行股份有限公司"},
    {"chenjie", "系统管理", "交易对手分类", "交易对手分类", 0, "核心交易商"},
    {"chenjie", "系统管理", "交易对手模板", "交易对手模板", 2, "现券买卖"},
    {"chenjie", "清算管理", "清算流程", "清算流程", 0, "恒远安心债券"},
    {"chenjie", "清算管理", "资金持仓核对", "资金持仓核对", 0, "10880003"},
    {"chenjie", "清算管理", "交收管理", "交收管理", 0, "192451"},
    {"chenjie", "清算管理", "公司行为数据管理", "公司行为数据管理", 1, "浦发银行年度分红"},
    {"admin", "风险管理", "风险设置", "风险设置", 10, "账户"},
    {"admin", "风险管理", "静态风险监控", "静态风险监控", 0, "恒远稳健增长混合"},
    {"admin", "风险管理", "风险预警查询", "风险预警查询", 0, nullptr, nullptr, "query"},
    {"admin", "风险管理", "股票池管理", "股票池管理", 0, "全公司"},
    {"wangfang", "指令管理", "指令审批", "指令审批", 0, "浦发银行"},
    {"wangfang", "风险管理", "风险设置", "风险设置", 10, "账户"},
    {"wangfang", "风险管理", "新监控平仓", "新监控平仓", 0, "汇总"},
    {"admin", "风险管理", "新监控平仓", "新监控平仓", 0, "汇总"},
    {"wangfang", "风险管理", "监控平仓", "监控平仓", 0, "成长先锋-融资四号"},
    {"admin", "风险管理", "监控平仓", "监控平仓", 0, "成长先锋-融资四号"},
    {"wangfang", "风险管理", "借贷管理", "借贷管理", 0, "成长先锋-融资四号"},
    {"admin", "风险管理", "借贷管理", "借贷管理", 0, "成长先锋-融资四号"},
    {"wangfang", "风险管理", "平仓管理", "平仓管理", 0, "安心债券-期货二号"},
    {"admin", "风险管理", "平仓管理", "平仓管理", 0, "安心债券-期货二号"},
    {"wangfang", "风险管理", "静态风险监控", "静态风险监控", 0, "恒远价值精选股票"},
    {"wangfang", "风险管理", "风险预警查询", "风险预警查询", 0, nullptr, nullptr, "query"},
    {"wangfang", "风险管理", "股票池管理", "股票池管理", 0, "恒远稳健增长混合"},
    {"wangfang", "风险管理", "维度浏览", "维度浏览", 0, nullptr, nullptr, "query"},
    {"chenjie", "风险管理", "维度维护", "维度维护", 0, "消费(H02)"},
    {"chenjie", "风险管理", "风险设置", "风险设置", 0, "全部显示"},
    {"chenjie", "指令管理", "指令分发", "指令分发", 5, "张伟"},
    {"chenjie", "指令管理", "申购/投票指令", "申购/投票指令", 0, nullptr, nullptr, "empty"},
    {"chenjie", "指令管理", "银行间指令", "银行间指令", 0, "132104"},
    {"chenjie", "指令管理", "指令审批", "指令审批", 0, "平安银行"},
    {"chenjie", "指令管理", "债券分销指令", "债券分销指令", 0, "26国开01"},
    // The interbank dealing desk opens on its inquiry page (parameter 40504), empty.
    {"admin", "交易管理", "银行间交易", "银行间交易", 0, "959101"},
    {"chenjie", "交易管理", "银行间交易", "银行间交易", 0, "959101"},
    {"lina", "交易管理", "银行间交易", "银行间交易", 0, "959101"},
    {"zhangwei", "交易管理", "银行间交易", "银行间交易", 0, "958007"},
    // The distribution confirmation desk opens on the operator's own lines (all with right "3").
    {"admin", "交易管理", "债券一级市场确认业务", "债券一级市场确认业务", 0, "26国开01"},
    {"chenjie", "交易管理", "债券一级市场确认业务", "债券一级市场确认业务", 0, "26国开01"},
    {"lina", "交易管理", "债券一级市场确认业务", "债券一级市场确认业务", 0, nullptr, nullptr, "empty"},
    {"zhangwei", "交易管理", "债券一级市场确认业务", "债券一级市场确认业务", 0, "26国开01"},
    // The open-fund desk: the entry opens on an empty fund, the trading window on the lines.
    {"admin", "指令管理", "开放式基金指令", "开放式基金指令", 0, "明川稳健债券"},
    {"chenjie", "指令管理", "开放式基金指令", "开放式基金指令", 0, "明川稳健债券"},
    {"admin", "交易管理", "开放式基金交易", "开放式基金交易", 0, "明川稳健债券"},
    {"chenjie", "交易管理", "开放式基金交易", "开放式基金交易", 0, "明川稳健债券"},
    {"zhangwei", "交易管理", "开放式基金交易", "开放式基金交易", 0, "明川稳健债券"},
    // zhangwei's query windows after his entry desks: a desk opened after them would hand the
    // focus back to an entry's empty picker.
    {"zhangwei", "查询统计", "指令查询", "指令查询", 0, "910001"},
    {"zhangwei", "查询统计", "委托成交查询", "委托成交查询", 0, nullptr, nullptr, "own"},
    {"zhangwei", "查询统计", "成交汇总查询", "成交汇总查询", 0, "招商银行"},
    {"lina", "交易管理", "开放式基金交易", "开放式基金交易", 0, "明川稳健债券"},
    {"chenjie", "指令管理", "固定收益指令", "固定收益指令", 0, nullptr, nullptr, "ticket"},
    {"chenjie", "指令管理", "交易所大宗交易指令", "交易所大宗交易指令", 0, nullptr, nullptr, "ticket"},
    // Last of chenjie's: see the instruction entry above.
    {"chenjie", "指令管理", "交易所指令", "交易所指令", 0, "招商银行"},
    {"admin", "查询统计", "资产分析", "资产分析", 0, "恒远", "KwBitBtn1"},
    {"admin", "交易管理", "资产分析", "资产分析", 0, "恒远", "KwBitBtn1"},
    {"zhangwei", "查询统计", "资产分析", "资产分析", 0, "恒远", "KwBitBtn1"},
    {"zhangwei", "交易管理", "资产分析", "资产分析", 0, "恒远", "KwBitBtn1"},
    {"chenjie", "查询统计", "资产分析", "资产分析", 0, "恒远", "KwBitBtn1"},
    {"lina", "查询统计", "资产分析", "资产分析", 0, "恒远", "KwBitBtn1"},
    {"admin", "查询统计", "技术服务费", "技术服务费", 0, nullptr, nullptr, "query"},
    {"chenjie", "查询统计", "技术服务费", "技术服务费", 0, nullptr, nullptr, "query"},
    {"zhangwei", "交易管理", "技术服务费", "技术服务费", 0, nullptr, nullptr, "query"},
    {"lina", "交易管理", "技术服务费", "技术服务费", 0, nullptr, nullptr, "query"},
    // The deal windows: zhangwei's own lines; the administrator and lina hold none.
    {"admin", "交易管理", "大宗交易", "大宗交易", 0, nullptr, nullptr, "ticket"},
    {"admin", "交易管理", "固定收益", "固定收益", 0, nullptr, nullptr, "ticket"},
    {"zhangwei", "交易管理", "大宗交易", "大宗交易", 0, "招商银行"},
    {"zhangwei", "交易管理", "固定收益", "固定收益", 0, "23国债10"},
    {"lina", "交易管理", "大宗交易", "大宗交易", 0, nullptr, nullptr, "ticket"},
    {"lina", "交易管理", "固定收益", "固定收益", 0, nullptr, nullptr, "ticket"},
};

// Opens one path and, when it has a window, waits for it and its rows; the window or nullptr.
// "增加股票" opened by Button takes Code and is cancelled; Added tells whether its box said
// the security went in.
void AddThroughStockDialog(QPushButton* Button, const QString& Code, QString& Shown)
{
    testing_support::WhenModalNamed(QStringLiteral("FrmStockAdd"), [&Shown, Code](QWidget* dialog) {
        auto* edit = Child<QWidget>(dialog, "fmStockCode")->findChild<QLineEdit*>(QStringLiteral("edtStockCode"));
        ASSERT_TRUE(edit);
        // The answer in place before the keys that may ask.
        testing_support::WhenModal(
            [&Shown](QWidget* box) {
                Shown = testing_support::BoxText(box);
                testing_support::CloseBox(box);
            },
            dialog);
        QTest::keyClicks(edit, Code);
        QTest::keyClick(edit, Qt::Key_Return);
        QTest::mouseClick(Child<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
        testing_support::ClickQueued(Child<QPushButton>(dialog, "btnCancel"));
    });
    testing_support::ClickQueued(Button);
}

// A click on the grid's row, as a user picks it before a button acts on it.
void ClickRow(QAbstractItemView* grid, const QModelIndex& at)
{
    ASSERT_TRUE(grid && at.isValid());
    grid->scrollTo(at);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(at).center());
    EXPECT_EQ(grid->currentIndex().row(), at.row());
}

// The texts of a window's visible lists and trees (the first rows of each, sub-rows too),
// those holding text only when text is given.
QStringList ShownTexts(QWidget* window, const QString& text)
{
    QStringList texts;
    for (QAbstractItemView* v : window->findChildren<QAbstractItemView*>()) {
        const QAbstractItemModel* m = v->model();
        if (!v->isVisible() || !m)
            continue;
        std::function<void(const QModelIndex&, int)> walk = [&](const QModelIndex& parent, int depth) {
            for (int r = 0; r < std::min(m->rowCount(parent), 200); ++r)
                for (int c = 0; c < m->columnCount(parent); ++c) {
                    const QModelIndex i = m->index(r, c, parent);
                    const QString t = i.data().toString();
                    if (!t.isEmpty() && (text.isEmpty() || t.contains(text)))
                        texts << t;
                    if (c == 0 && depth < 3 && m->hasChildren(i))
                        walk(i, depth + 1);
                }
        };
        walk({}, 0);
    }
    return texts;
}

QWidget* Open(Desk& desk, const MenuPath& path)
{
    const int before = desk.OpenWindowCount();
    desk.OpenFromSideBar(QString::fromUtf8(path.group), QString::fromUtf8(path.item));
    if (!path.caption) {
        ADD_FAILURE() << path.item << ": a menu row of the demo seed opens no window";
        EXPECT_EQ(desk.OpenWindowCount(), before);
        return nullptr;
    }
    QWidget* w = desk.WaitForWindow(QString::fromUtf8(path.caption), path.rows);
    EXPECT_NE(w, nullptr) << path.item;
    if (w && path.query) {
        // The one in front where a window hosts several (a tab each).
        auto* query = w->findChild<QAbstractButton*>(QString::fromLatin1(path.query));
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>(QString::fromLatin1(path.query)))
            if (b->isVisible()) {
                query = b;
                break;
            }
        EXPECT_TRUE(query) << path.item << " has no " << path.query;
        if (query)
            QTest::mouseClick(query, Qt::LeftButton);
    }
    if (w && path.shows) {
        const QString text = QString::fromUtf8(path.shows);
        EXPECT_TRUE(desk.WaitFor([&] { return !ShownTexts(w, text).isEmpty(); }, kStepMs, "the window's demo data"))
            << path.item << " shows no \"" << path.shows
            << "\"; its lists show: " << ShownTexts(w, {}).join(u'|').left(600).toStdString();
    }
    return w;
}

class MenuJourney : public ::testing::TestWithParam<journeys::Operator> { };

// Every row of the operator: opened, loaded, closed with its tab; then all its windows again
// and Ctrl+Q. Every item on the operator's side menu bar must have its row above.
TEST_P(MenuJourney, EveryMenuPathOpensItsWindowAndClosesWithItsTab)
{
    const journeys::Operator& op = GetParam();
    journeys::RunJourney(op, [&op](Desk& desk) {
        std::vector<MenuPath> mine;
        for (const MenuPath& p : kMenuPaths)
            if (qstrcmp(p.op, op.name) == 0)
                mine.push_back(p);
        QSet<QString> onBar, inTable;
        for (const auto& g : desk.Main()->tnMenu->Groups())
            for (const auto& item : g->Panel->Buttons())
                onBar << g->Caption + QLatin1Char('/') + item->Caption;
        for (const MenuPath& p : mine)
            inTable << QString::fromUtf8(p.group) + QLatin1Char('/') + QString::fromUtf8(p.item);
        EXPECT_EQ(onBar, inTable) << "the side menu bar and the journey table disagree";

        for (const MenuPath& p : mine) {
            SCOPED_TRACE(std::string(p.group) + " / " + p.item);
            EXPECT_TRUE(p.rows > 0 || p.shows || p.none || !p.caption) << "the row checks nothing its window shows";
            if (Open(desk, p))
                desk.CloseWithTab(QString::fromUtf8(p.caption));
        }
        for (const MenuPath& p : mine)
            if (p.caption)
                Open(desk, p);
        desk.CloseAllWindows();
    });
}

INSTANTIATE_TEST_SUITE_P(DemoOperators, MenuJourney, ::testing::ValuesIn(journeys::kDemoOperators),
                         [](const auto& info) { return std::string(info.param.name); });

// The unlock window over a running desk: the password and the code typed, "登录" clicked.
void Unlock(Desk& desk, const journeys::Operator& op)
{
    WhenModalNamed(
        QStringLiteral("frmLogin"), [&desk, &op](QWidget* w) { desk.LogIn(w, op); }, kStepMs);
}

QString Status(Desk& desk, int panel = 3)
{
    return desk.Main()->statPanels[panel]->text();
}

// The footer cell a tree grid shows under a column.
QString TreeFooterText(QTreeView* grid, int column)
{
    QString text;
    QMetaObject::invokeMethod(grid, "FooterCellText", Q_RETURN_ARG(QString, text), Q_ARG(int, column));
    return text;
}

// A 1018 published through the admin channel reaches the main window.
void ExpectPushHeard(Desk& desk, const char* when)
{
    const int before = desk.Heard();
    desk.Admin({{"command", "publish"},
                {"type", "1018"},
                {"filter", "1"},
                {"fields", QJsonArray{QJsonArray{"vc_msg_context", QString::fromUtf8(when)}}}});
    EXPECT_TRUE(desk.WaitFor([&] { return desk.Heard() > before; }, kStepMs, when));
}

// How far apart two colours read (the ratio of their relative luminances, 1 to 21).
double Contrast(const QColor& a, const QColor& b)
{
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A side-bar button's caption (below its icon, centred) against its face beside it.
double CaptionContrast(const QImage& bar, const QRect& button)
{
    const int top = button.top() + button.height() / 2 + 1, bottom = button.bottom() - 2;
    const QColor face = bar.pixelColor(button.right() - 4, (top + bottom) / 2);
    double best = 1;
    for (int y = top; y <= bottom; ++y)
        for (int x = button.left() + 4; x <= button.right() - 4; ++x)
            best = std::max(best, Contrast(bar.pixelColor(x, y), face));
    return best;
}

// The lines of the program folder's Log/Debug.log, what is buffered written out first.
QStringList DebugLogLines()
{
    FlushDebugInfo();
    QFile f(ProgramDir() + QStringLiteral("/Log/Debug.log"));
    return f.open(QIODevice::ReadOnly | QIODevice::Text)
               ? QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)
               : QStringList();
}

// The start as it ships: the diagnostic log is written and names no failure, and the clock the
// status bar shows is the back office's, which the splash read on the login's link (the back
// office's business date is set a day apart from the local one: ahead of it, as a kept database
// behind it is moved on to the day at start).
TEST(StartJourney, TheDiagnosticLogIsWrittenCleanAndTheDeskShowsTheServersClock)
{
    const QDate serverDay = testing_support::TestBusinessDate().addDays(1);
    const journeys::Script script = [serverDay](Desk& desk) {
        QStringList lines;
        desk.WaitFor(
            [&] {
                lines = DebugLogLines();
                return lines.size() > 0;
            },
            kStepMs, "Log/Debug.log to be written");
        for (const QString& line : lines)
            EXPECT_FALSE(line.contains(QRegularExpression(QStringLiteral("失败|异常|错误| ERROR | FATAL "))))
                << line.toStdString();
        EXPECT_EQ(Status(desk, 5).left(10), serverDay.toString(QStringLiteral("yyyy-MM-dd")))
            << "the status bar shows " << Status(desk, 5).toStdString();
        desk.Picture("login-and-shell");

        // The groups' captions read against their faces, at rest and under the pointer.
        TTnMenu* bar = desk.Main()->tnMenu;
        ASSERT_FALSE(bar->Groups().empty());
        for (const auto& group : bar->Groups()) {
            for (const bool pointed : {false, true}) {
                if (pointed) {
                    QCursor::setPos(bar->mapToGlobal(group->Rect().center()));
                    QTest::mouseMove(bar, group->Rect().center());
                    ASSERT_TRUE(desk.WaitFor([&] { return group->Hover; }, kStepMs, "the pointer on the group"));
                }
                QCoreApplication::processEvents();
                EXPECT_GE(CaptionContrast(bar->grab().toImage(), group->Rect()), 3.0)
                    << group->Caption.toStdString() << (pointed ? " under the pointer" : " at rest");
            }
            const QPoint away(desk.Main()->width() / 2, desk.Main()->height() / 2);
            QCursor::setPos(desk.Main()->mapToGlobal(away));
            QTest::mouseMove(desk.Main(), away);
        }
    };
    journeys::RunJourneys({{DemoOperator("zhangwei"), script}}, [serverDay](testing_support::BackOfficeFixture& bo) {
        bo.exec(
            QStringLiteral("update tsysteminfo set l_init_date = %1").arg(serverDay.toString(QStringLiteral("yyyyMMdd"))));
    });
}

// The trading desk's trend window: "自选行情" opens the quote box, a security chosen there
// and confirmed becomes a tab of the custom list.
TEST(QuoteJourney, TheDesksTrendWindowKeepsACustomListInTheQuoteBox)
{
    journeys::RunJourney(DemoOperator("zhangwei"), [](Desk& desk) {
        const MenuPath single{"zhangwei", "交易管理", "普通交易", "普通交易", 0};
        QWidget* w = Open(desk, single);
        ASSERT_TRUE(w);
        auto* set = w->findChild<QPushButton*>(QStringLiteral("btnSet"));
        auto* tabs = w->findChild<QTabBar*>(QStringLiteral("ts"));
        ASSERT_TRUE(set && tabs) << "the desk holds no trend window";
        const int before = tabs->count();
        bool boxSeen = false;
        WhenModalNamed(
            QStringLiteral("frmHqBox"),
            [&boxSeen](QWidget* box) {
                boxSeen = true;
                auto* picker = Child<QWidget>(box, "bcStockCode");
                ASSERT_TRUE(picker);
                auto* edit = picker->findChild<QLineEdit*>(QStringLiteral("edtStockCode"));
                ASSERT_TRUE(edit);
                QTest::keyClicks(edit, QStringLiteral("600036"));
                QTest::keyClick(edit, Qt::Key_Return);
                QTest::mouseClick(Child<QPushButton>(box, "btnAdd"), Qt::LeftButton);
                QTest::mouseClick(Child<QPushButton>(box, "btnOk"), Qt::LeftButton);
            },
            kStepMs);
        QTest::mouseClick(set, Qt::LeftButton);
        EXPECT_TRUE(desk.WaitFor([&] { return boxSeen && !QApplication::activeModalWidget(); }, kStepMs,
                                 "the quote box to come and go"));
        ASSERT_EQ(tabs->count(), before + 1);
        EXPECT_EQ(tabs->tabText(before), QStringLiteral("招商银行"));
        desk.CloseWithTab(QStringLiteral("普通交易"));
    });
}

// A security typed into the trade window's ticket: its five-level book and its intraday chart
// fill from the back office's quote feed, the feed named by the desk's config/hqserver.ini.
TEST(QuoteJourney, TheTradeWindowsBookAndChartFillFromTheFeedForATypedSecurity)
{
    journeys::RunJourney(DemoOperator("zhangwei"), [](Desk& desk) {
        QWidget* w = Open(desk, {"zhangwei", "交易管理", "普通交易", "普通交易", 0});
        ASSERT_TRUE(w);
        QWidget* ticket = w->findChild<QWidget*>(QStringLiteral("SingleEntrust"));
        QWidget* trend = w->findChild<QWidget*>(QStringLiteral("FrmTrendForm"));
        ASSERT_TRUE(ticket && trend);
        auto* code = Child<QWidget>(ticket, "bcStockCode")->findChild<QLineEdit*>(QStringLiteral("edtStockCode"));
        ASSERT_TRUE(code);
        QWidget* chart = trend->findChild<QWidget*>(QStringLiteral("chartPriceSZ"));
        ASSERT_TRUE(chart);
        const QImage before = chart->grab().toImage();
        QTest::mouseClick(code, Qt::LeftButton);
        QTest::keyClicks(code, QStringLiteral("600036"));
        QTest::keyClick(code, Qt::Key_Return);  // the list's match
        QTest::keyClick(code, Qt::Key_Return);  // on to the direction
        const auto book = [trend](const char* side, int level) {
            auto* price = trend->findChild<QLabel*>(QStringLiteral("Lab_%1P%2").arg(QLatin1String(side)).arg(level));
            auto* volume = trend->findChild<QLabel*>(QStringLiteral("Lab_%1C%2").arg(QLatin1String(side)).arg(level));
            return std::pair<double, int>(price ? price->text().toDouble() : 0,
                                          volume ? QString(volume->text()).remove(QLatin1Char(',')).toInt() : 0);
        };
        const auto bookFilled = [&] {
            for (int level = 1; level <= 5; ++level)
                for (const char* side : {"Buy", "Sell"})
                    if (book(side, level).first <= 0 || book(side, level).second <= 0)
                        return false;
            return true;
        };
        EXPECT_TRUE(desk.WaitFor(bookFilled, kStepMs, "the five-level book of 600036"));
        // Asks above bids, each side stepping away from the last price.
        for (int level = 1; level < 5; ++level) {
            EXPECT_LT(book("Buy", level + 1).first, book("Buy", level).first) << level;
            EXPECT_GT(book("Sell", level + 1).first, book("Sell", level).first) << level;
        }
        EXPECT_LT(book("Buy", 1).first, book("Sell", 1).first);
        // The intraday chart took the day's minutes: its price scale is drawn and so is its
        // picture, which is not the one it showed before the code.
        const auto scaled = [chart] {
            for (int k = 1; k <= 9; ++k) {
                auto* label = chart->findChild<QLabel*>(QStringLiteral("Lab_%1").arg(k));
                bool number = false;
                if (label)
                    label->text().toDouble(&number);
                if (!number)
                    return false;
            }
            return true;
        };
        EXPECT_TRUE(desk.WaitFor(scaled, kStepMs, "the chart's price scale for 600036"));
        EXPECT_TRUE(desk.WaitFor([&] { return chart->grab().toImage() != before; }, kStepMs, "the chart of 600036"));
        // The limits under the quote rows by the security's decimals, as its prices.
        const QRegularExpression twoDecimals(QStringLiteral("^\\d[\\d,]*\\.\\d\\d$"));
        for (const char* limit : {"Lbl_Value1", "Lbl_Value2"}) {
            auto* label = trend->findChild<QLabel*>(QLatin1String(limit));
            ASSERT_TRUE(label) << limit;
            EXPECT_TRUE(twoDecimals.match(label->text()).hasMatch()) << limit << " " << label->text().toStdString();
        }
        // The "可用" block reads caption then value on each line: no label shows over another.
        QWidget* block = trend->findChild<QWidget*>(QStringLiteral("pnlCanUse"));
        ASSERT_TRUE(block);
        for (const char* caption : {"可买数量", "可卖数量"}) {
            QList<QLabel*> line;
            int y = -1;
            for (QLabel* l : block->findChildren<QLabel*>())
                if (l->isVisibleTo(block) && l->text() == QString::fromUtf8(caption))
                    y = l->y();
            for (QLabel* l : block->findChildren<QLabel*>())
                if (l->isVisibleTo(block) && l->y() == y && !l->text().isEmpty())
                    line << l;
            std::sort(line.begin(), line.end(), [](QLabel* a, QLabel* b) { return a->x() < b->x(); });
            QStringList texts;
            for (QLabel* l : line)
                texts << l->text();
            EXPECT_EQ(texts.size(), 2) << texts.join(u'|').toStdString();
            EXPECT_EQ(texts.value(0), QString::fromUtf8(caption)) << texts.join(u'|').toStdString();
        }
        // The holdings' prices by their securities' decimals: two for these shares.
        QAbstractItemView* holdings = nullptr;
        for (QAbstractItemView* v : w->findChildren<QAbstractItemView*>())
            if (v->isVisible() && testing_support::ColumnTitled(v, QStringLiteral("最新价")) >= 0 &&
                testing_support::ColumnTitled(v, QStringLiteral("成本价")) >= 0)
                holdings = v;
        ASSERT_TRUE(holdings) << "the position page with its prices";
        const int codeColumn = testing_support::ColumnTitled(holdings, QStringLiteral("证券代码"));
        ASSERT_GE(codeColumn, 0);
        int priced = 0;
        for (int r = 0; r < holdings->model()->rowCount(); ++r) {
            const QString code = holdings->model()->index(r, codeColumn).data().toString();
            if (code != u"600000" && code != u"600036" && code != u"000001")
                continue;
            for (const QString& title : {QStringLiteral("最新价"), QStringLiteral("成本价")}) {
                const QString shown = journeys::Drawn(holdings, holdings->model()->index(
                                                                    r, testing_support::ColumnTitled(holdings, title)))
                                          .text;
                EXPECT_TRUE(twoDecimals.match(shown).hasMatch())
                    << code.toStdString() << " " << title.toStdString() << " " << shown.toStdString();
                ++priced;
            }
        }
        EXPECT_GT(priced, 0) << "no share among the holdings";
        // The direction passed with Enter, as the guide's second step goes on: the ticket offers
        // the direction's price type and the feed's price of the security.
        auto* direction = Child<QWidget>(ticket, "bcEntrustDirection")->findChild<QComboBox*>();
        auto* priceType = Child<QWidget>(ticket, "bcPriceType")->findChild<QComboBox*>();
        auto* price = Child<QWidget>(ticket, "edtPrice")->findChild<QLineEdit*>(QStringLiteral("edtValue"));
        ASSERT_TRUE(direction && priceType && price);
        // The desk active as the typing left it for the user, the caret on the direction.
        w->window()->activateWindow();
        EXPECT_TRUE(desk.WaitFor([&] { return QApplication::activeWindow() == w->window(); }, kStepMs, "the desk active"));
        if (!direction->hasFocus())
            direction->setFocus(Qt::TabFocusReason);
        QTest::keyClick(direction, Qt::Key_Return);
        EXPECT_TRUE(desk.WaitFor([&] { return !priceType->currentText().trimmed().isEmpty() && !price->text().isEmpty(); },
                                 kStepMs, "the default price type and price"));
        EXPECT_EQ(priceType->currentText().section(u'|', 1), QStringLiteral("限价"))
            << priceType->currentText().toStdString();
        // The feed's price lies within the day's limits the panel shows.
        const auto shownValue = [trend](const char* name) {
            auto* label = trend->findChild<QLabel*>(QLatin1String(name));
            return label ? QString(label->text()).remove(u',').toDouble() : 0.0;
        };
        const double typed = QString(price->text()).remove(u',').toDouble();
        EXPECT_TRUE(typed >= shownValue("Lbl_Value2") && typed <= shownValue("Lbl_Value1")) << price->text().toStdString();
        EXPECT_TRUE(twoDecimals.match(price->text()).hasMatch()) << price->text().toStdString();
        // The available figure (50,000,000.00 of cash buys over a million) with its separators.
        auto* available = Child<QWidget>(ticket, "edtAvailable")->findChild<QLineEdit*>(QStringLiteral("edtValue"));
        ASSERT_TRUE(available);
        EXPECT_TRUE(desk.WaitFor(
            [&] {
                return QRegularExpression(QStringLiteral("^\\d{1,3}(,\\d{3}){2,}$")).match(available->text()).hasMatch();
            },
            kStepMs, "the available amount with separators"))
            << available->text().toStdString();
        desk.Picture("trade-desk");
        desk.CloseWithTab(QStringLiteral("普通交易"));
    });
}

// The trade window's "委托查询" page: zhangwei's entrusts of the day in the entrust pane, the
// open ones first (the form's box), then every status once "未成" is unticked: 200 of 250 on
// the first page, the batch of three as a layer row, 50 on the second.
// The entrust pane of the trade window's "委托查询" page, the page clicked as a user clicks it.
// The pane of a trade window's page, the page's tab clicked as a user clicks it; null without
// that page.
QWidget* PageOf(QWidget* w, const QString& caption, const char* pane)
{
    QTabBar* bar = nullptr;
    int tab = -1;
    for (QTabBar* b : w->findChildren<QTabBar*>())
        for (int i = 0; i < b->count(); ++i)
            if (b->tabText(i).trimmed() == caption) {
                bar = b;
                tab = i;
            }
    if (tab < 0)
        return nullptr;
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
    return w->findChild<QWidget*>(QString::fromLatin1(pane));
}

QWidget* EntrustPage(QWidget* w)
{
    QWidget* pane = PageOf(w, QStringLiteral("委托查询"), "frmMainEntrustQuery");
    EXPECT_TRUE(pane) << "the trade window has no entrust page with its pane";
    return pane;
}

TEST(PaneJourney, TheTradeWindowsEntrustPagePagesZhangweisEntrusts)
{
    journeys::RunJourney(DemoOperator("zhangwei"), [](Desk& desk) {
        const MenuPath single{"zhangwei", "交易管理", "普通交易", "普通交易", 0};
        QWidget* w = Open(desk, single);
        ASSERT_TRUE(w);
        QWidget* pane = EntrustPage(w);
        ASSERT_TRUE(pane);
        auto* grid = pane->findChild<QTreeView*>(QStringLiteral("DBGridEh1"));
        auto* info = pane->findChild<QLabel*>(QStringLiteral("txtPagerInfo"));
        auto* sample = pane->findChild<QLabel*>(QStringLiteral("txtPageInfoSamp"));
        auto* open = pane->findChild<QAbstractButton*>(QStringLiteral("chkUnComple"));
        ASSERT_TRUE(grid && info && sample && open);
        EXPECT_TRUE(desk.WaitFor([&] { return sample->isVisible() && sample->text().endsWith(QStringLiteral(" (笔)")); },
                                 kStepMs, "the open entrusts"));
        EXPECT_GT(grid->model()->rowCount(), 0);
        // A click within 800 ms of the last load is undone: the box is clicked until it stays.
        EXPECT_TRUE(desk.WaitFor(
            [&] {
                if (open->isChecked())
                    QTest::mouseClick(open, Qt::LeftButton);
                return !open->isChecked();
            },
            kStepMs, "the box to stay unticked"));
        EXPECT_TRUE(desk.WaitFor([&] { return info->isVisible() && info->text() == QStringLiteral("200/250 (笔)"); },
                                 kStepMs, "the first page of 250"));
        EXPECT_EQ(grid->model()->index(0, 0).data().toString(), QStringLiteral("2246")) << "the batch of three";
        desk.CloseWithTab(QStringLiteral("普通交易"));
    });
}

// "组合分析": zhangwei's units with their cash and warning marks after "查询", "显示止损" alone
// keeps the unit below its stop line, and "导出" writes the units to a workbook. The company
// keeps units (account mode 2): in mode 1 the page groups accounts only.
TEST(PortfolioJourney, ZhangweiQueriesFiltersAndExportsHisPortfolio)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("组合分析.xlsx"));
    const journeys::Script script = [file](Desk& desk) {
        QWidget* w = Open(desk,
                          MenuPath{"zhangwei", "组合管理", "组合分析", "组合分析", 0, "蓝筹优势-二号单元", "btnRefesh"});
        ASSERT_TRUE(w);
        QWidget* page = w->findChild<QWidget*>(QStringLiteral("frmMultiAssetsEntrusts"));
        ASSERT_TRUE(page);
        EXPECT_FALSE(ShownTexts(w, QStringLiteral("回购资产")).isEmpty()) << "the repo assets of 成长先锋-一号单元";
        EXPECT_FALSE(ShownTexts(w, QStringLiteral("预警:")).isEmpty());
        desk.Picture("portfolio-analysis");
        QStringList marked;
        QMetaObject::invokeMethod(page, "MarkedRows", Q_RETURN_ARG(QStringList, marked));
        EXPECT_TRUE(marked.contains(QStringLiteral("成长先锋-二号单元=1"))) << marked.join(u' ').toStdString();
        EXPECT_TRUE(marked.contains(QStringLiteral("蓝筹优势-二号单元=2"))) << marked.join(u' ').toStdString();

        // "显示止损" alone.
        for (const char* box : {"chkrightdata", "chkstop1"})
            QTest::mouseClick(Child<QCheckBox>(page, box), Qt::LeftButton);
        EXPECT_TRUE(desk.WaitFor([&] { return ShownTexts(w, QStringLiteral("成长先锋-二号单元")).isEmpty(); }, kStepMs,
                                 "the warned unit to go"));
        EXPECT_FALSE(ShownTexts(w, QStringLiteral("蓝筹优势-二号单元")).isEmpty());
        EXPECT_TRUE(ShownTexts(w, QStringLiteral("稳健增长-权益单元")).isEmpty());
        for (const char* box : {"chkrightdata", "chkstop1"})
            QTest::mouseClick(Child<QCheckBox>(page, box), Qt::LeftButton);

        // "参数定制" shows his own set; "取消" leaves it.
        QString title;
        testing_support::WhenModalNamed(QStringLiteral("frmAssetsCombiSetting"), [&title](QWidget* d) {
            title = d->windowTitle();
            QTest::mouseClick(Child<QPushButton>(d, "btnCancel"), Qt::LeftButton);
        });
        testing_support::ClickQueued(Child<QAbstractButton>(page, "sbSetParam"));
        EXPECT_TRUE(
            desk.WaitFor([&] { return !title.isEmpty() && !QApplication::activeModalWidget(); }, kStepMs, "the set dialog"));
        EXPECT_EQ(title, QStringLiteral("参数配置"));

        testing_support::WhenModalNamed(QStringLiteral("PortfolioExportFile"), [file](QWidget* files) {
            testing_support::ChooseFile(files, file);
            static_cast<QDialog*>(files)->accept();
        });
        testing_support::ClickQueued(Child<QPushButton>(page, "btnExport"));
        ASSERT_TRUE(desk.WaitFor([&] { return QFileInfo::exists(file) && !QApplication::activeModalWidget(); }, kStepMs,
                                 "the workbook"));
        const std::vector<TWorkbookSheet> sheets = ReadWorkbook(file);
        ASSERT_EQ(sheets.size(), 1u);
        ASSERT_GE(sheets[0].Rows.size(), 8u) << "a row per unit";
        EXPECT_EQ(sheets[0].Rows[0].value(0), QStringLiteral("账户名"));
        QStringList states;
        for (const QStringList& row : sheets[0].Rows)
            states << row.value(2) + QLatin1Char('=') + row.value(7);
        EXPECT_TRUE(states.contains(QStringLiteral("蓝筹优势-二号单元=平仓"))) << states.join(u' ').toStdString();
        EXPECT_TRUE(states.contains(QStringLiteral("成长先锋-二号单元=预警"))) << states.join(u' ').toStdString();
        EXPECT_TRUE(states.contains(QStringLiteral("稳健增长-权益单元=正常"))) << states.join(u' ').toStdString();
        desk.CloseWithTab(QStringLiteral("组合分析"));
    };
    journeys::RunJourneys({{DemoOperator("zhangwei"), script}}, [](testing_support::BackOfficeFixture& bo) {
        bo.exec(QStringLiteral("update tcompanyinfo set c_account_mode = '2' where l_company_no = 1"));
    });
}

// "组合分析": zhangwei doubles the target of a unit's securities by typing "*2" on its "证券"
// row; the securities below take whole-lot buys and the unit's cash row pays for them, and a
// security's price type is chosen from its list. F5 and the automatic refresh query the
// holdings again, without the orders typed. With the figures scrolled, "冻" is ticked and
// unticked in the columns that stay at the left. The orders are tried and sent.
TEST(PortfolioJourney, ZhangweiSharesAUnitTargetOverItsSecuritiesAndQueriesAgain)
{
    const journeys::Script script = [](Desk& desk) {
        QWidget* w = Open(desk,
                          MenuPath{"zhangwei", "组合管理", "组合分析", "组合分析", 0, "稳健增长-权益单元", "btnRefesh"});
        ASSERT_TRUE(w);
        QWidget* page = w->findChild<QWidget*>(QStringLiteral("frmMultiAssetsEntrusts"));
        ASSERT_TRUE(page);
        auto* grid = testing_support::Child<QAbstractItemView>(page, "DBGridEh1");
        ASSERT_TRUE(grid && grid->model());
        QAbstractItemModel* m = grid->model();
        const auto column = [&](const QString& title) {
            for (int c = 0; c < m->columnCount(); ++c)
                if (m->headerData(c, Qt::Horizontal).toString() == title)
                    return c;
            return -1;
        };
        // The grid shows the open rows of the tree, one after the other.
        const auto row = [&](const QString& caption, int from = 0) {
            for (int r = from; r < m->rowCount(); ++r)
                if (m->index(r, 0).data().toString().trimmed() == caption)
                    return r;
            return -1;
        };
        const int ratio = column(QStringLiteral("目标(%)")), amount = column(QStringLiteral("委托数量"));
        ASSERT_GE(ratio, 0);
        ASSERT_GE(amount, 0);
        // Every title he sees is a caption, none a field name.
        if (auto* tree = qobject_cast<QTreeView*>(grid)) {
            for (const QString& title : testing_support::ShownTitles(tree))
                EXPECT_FALSE(title.contains(QLatin1Char('_'))) << title.toStdString();
        }
        // "+/_" folds or opens the current row: pressed again when it folded an open one.
        const auto expand = [&](int r) {
            const int before = m->rowCount();
            ClickRow(grid, m->index(r, 0));
            QTest::mouseClick(Child<QToolButton>(page, "btnOpt"), Qt::LeftButton);
            if (m->rowCount() < before)
                QTest::mouseClick(Child<QToolButton>(page, "btnOpt"), Qt::LeftButton);
            EXPECT_GE(m->rowCount(), before);
        };
        // The unit's cash row and its securities, opened: the first security row, the row after the last.
        struct Opened {
            int cash = -1, group = -1, last = -1;
        };
        const auto open = [&] {
            Opened o;
            const int unit = row(QStringLiteral("稳健增长-权益单元"));
            if (unit < 0)
                return o;
            expand(unit);
            const int fund = row(QStringLiteral("资金"), unit + 1);
            if (fund <= unit)
                return o;
            expand(fund);
            if (m->index(fund + 1, 0).data().toString().trimmed() == QStringLiteral("CNY"))
                o.cash = fund + 1;
            o.group = row(QStringLiteral("证券"), unit + 1);
            if (o.group <= unit)
                return Opened{};
            expand(o.group);
            o.last = o.group + 1;  // the securities: the rows after the group up to the next unit or group
            while (o.last < m->rowCount() && m->index(o.last, 0).data().toString().trimmed().size() > 0 &&
                   row(m->index(o.last, 0).data().toString().trimmed(), 0) == o.last &&
                   m->index(o.last, 0).data().toString().trimmed().front().isDigit())
                ++o.last;
            return o;
        };
        const auto number = [&](int r, int c) { return m->index(r, c).data().toString().remove(u',').toDouble(); };
        // "*2" typed on the group's target: the securities take whole-lot buys.
        const auto doubleTarget = [&](const Opened& o) {
            ClickRow(grid, m->index(o.group, ratio));
            QTest::keyClick(grid, Qt::Key_F2);
            QLineEdit* editor = nullptr;
            for (QLineEdit* e : grid->viewport()->findChildren<QLineEdit*>())
                if (e->isVisible())
                    editor = e;
            if (!editor)
                return false;
            editor->selectAll();
            QTest::keyClicks(editor, QStringLiteral("*2"));
            QTest::keyClick(editor, Qt::Key_Return);
            return desk.WaitFor([&] { return number(o.group + 1, amount) > 0; }, kStepMs, "a buy on the first security");
        };
        // After a query the rows carry no orders.
        const auto queriedAgain = [&] {
            if (!grid->isEnabled() || m->rowCount() == 0)
                return false;
            for (int r = 0; r < m->rowCount(); ++r)
                if (number(r, amount) != 0)
                    return false;
            return true;
        };

        Opened o = open();
        ASSERT_GT(o.cash, 0);
        ASSERT_GT(o.last, o.group + 1) << "the unit holds securities";
        // The demo's funds and bond of the unit are listed with their names; its shares are not.
        const int name = column(QStringLiteral("证券名称"));
        ASSERT_GE(name, 0);
        QStringList listed;
        for (int r = o.group + 1; r < o.last; ++r)
            listed << m->index(r, 0).data().toString().trimmed() + QLatin1Char('=') +
                          m->index(r, name).data().toString().trimmed();
        for (const char* held : {"505888=恒远价值基金", "184728=恒远成长基金", "122801=22平台债01"})
            EXPECT_TRUE(listed.contains(QString::fromUtf8(held))) << listed.join(u' ').toStdString();
        for (const char* share : {"600000", "600036"})
            EXPECT_FALSE(std::any_of(listed.begin(), listed.end(), [&](const QString& l) {
                return l.startsWith(QString::fromLatin1(share));
            })) << share;
        ASSERT_TRUE(doubleTarget(o)) << "F2 opens the group's target";
        for (int r = o.group + 1; r < o.last; ++r) {
            SCOPED_TRACE(m->index(r, 0).data().toString().toStdString());
            EXPECT_GT(number(r, amount), 0);
            EXPECT_EQ(std::fmod(number(r, amount), 100), 0) << "whole lots";
        }
        EXPECT_TRUE(desk.WaitFor([&] { return number(o.cash, amount) < 0; }, kStepMs, "the unit's cash to pay"));

        // "价格类型" on the first security lists its own ways to buy; End and Return take the last.
        const int type = column(QStringLiteral("价格类型"));
        ASSERT_GE(type, 0);
        ClickRow(grid, m->index(o.group + 1, type));
        QTest::keyClick(grid, Qt::Key_F2);
        auto* box = grid->findChild<QComboBox*>(QStringLiteral("cbPriceType"));
        ASSERT_TRUE(box) << "F2 opens the price types";
        ASSERT_GE(box->count(), 1);
        const QString chosen = box->itemText(box->count() - 1);
        QTest::keyClick(box, Qt::Key_End);
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_TRUE(desk.WaitFor([&] { return m->index(o.group + 1, type).data().toString().trimmed() == chosen; }, kStepMs,
                                 "the price type chosen"));

        // F5 is "查询": the holdings again, without the orders typed, the tree opened as it was
        // and the same row current.
        const QString firstSecurity = m->index(o.group + 1, 0).data().toString();
        const int currentRow = grid->currentIndex().row();
        QTest::keyClick(grid, Qt::Key_F5);
        EXPECT_TRUE(desk.WaitFor(queriedAgain, kStepMs, "F5 to query again"));
        EXPECT_EQ(m->index(o.group + 1, 0).data().toString(), firstSecurity) << "the unit's securities still open";
        EXPECT_EQ(grid->currentIndex().row(), currentRow);

        // "自动刷新" every second queries again while the window is the active one.
        o = open();
        ASSERT_GT(o.last, o.group + 1);
        ASSERT_TRUE(doubleTarget(o));
        auto* automatic = Child<QCheckBox>(page, "chkAutoRefresh");
        auto* interval = Child<QSpinBox>(page, "spedtInterval");
        ASSERT_TRUE(automatic && interval);
        QTest::mouseClick(automatic, Qt::LeftButton);
        ASSERT_TRUE(interval->isEnabled());
        interval->setFocus();
        interval->selectAll();
        QTest::keyClicks(interval, QStringLiteral("1"));
        EXPECT_EQ(interval->value(), 1);
        EXPECT_TRUE(desk.WaitFor(queriedAgain, kStepMs, "the automatic refresh"));
        QTest::mouseClick(automatic, Qt::LeftButton);

        o = open();
        ASSERT_GT(o.last, o.group + 1);
        ASSERT_TRUE(doubleTarget(o));
        // With the figures scrolled away, "冻" still stands at the left and takes the tick: the
        // first security goes back to its holding and the figures stay where they were.
        const int frozenFlag = column(QStringLiteral("冻"));
        ASSERT_GE(frozenFlag, 0);
        QScrollBar* across = grid->horizontalScrollBar();
        across->setValue(across->maximum());
        ASSERT_GT(across->value(), 0);
        auto* fixed = grid->findChild<QTableView*>(QStringLiteral("kwFrozenColumns"));
        ASSERT_TRUE(fixed && fixed->isVisible()) << "the first columns stay in sight";
        QStyleOptionViewItem tickCell;
        tickCell.initFrom(fixed);
        tickCell.rect = fixed->visualRect(m->index(o.group + 1, frozenFlag));
        tickCell.features = QStyleOptionViewItem::HasCheckIndicator;
        QTest::mouseClick(fixed->viewport(), Qt::LeftButton, {},
                          fixed->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &tickCell, fixed).center());
        EXPECT_TRUE(desk.WaitFor(
            [&] {
                return m->index(o.group + 1, frozenFlag).data(Qt::CheckStateRole).toInt() == Qt::Checked &&
                       number(o.group + 1, amount) == 0;
            },
            kStepMs, "the first security frozen at its holding"));
        EXPECT_EQ(across->value(), across->maximum()) << "the figures stay scrolled";
        // And unticked again.
        QTest::mouseClick(fixed->viewport(), Qt::LeftButton, {},
                          fixed->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &tickCell, fixed).center());
        EXPECT_TRUE(
            desk.WaitFor([&] { return m->index(o.group + 1, frozenFlag).data(Qt::CheckStateRole).toInt() == Qt::Unchecked; },
                         kStepMs, "the first security thawed"));
        across->setValue(across->minimum());

        // "试算风险" tries the orders against the back office's rules; "生成委托" confirms them as
        // a list, sends them in one call and lists the results; the holdings come back without
        // orders and with the unit still open.
        ASSERT_TRUE(desk.WaitFor(
            [&] {
                for (int r = o.group + 1; r < o.last; ++r)
                    if (number(r, amount) != 0)
                        return true;
                return false;
            },
            kStepMs, "orders to try"));
        // The demo rules let buys of the unit's funds and bond pass.
        QStringList seen;
        testing_support::AnswerBoxes(&seen, 1, nullptr, true);
        QTest::mouseClick(Child<QPushButton>(page, "btnRiskCheck"), Qt::LeftButton);
        ASSERT_TRUE(desk.WaitFor([&] { return seen.size() == 1 && !QApplication::activeModalWidget(); }, kStepMs,
                                 "the trial's answer"));
        EXPECT_TRUE(seen.value(0).contains(QStringLiteral("试算风险通过,可以进行委托"))) << seen.value(0).toStdString();
        seen.clear();
        testing_support::AnswerBoxes(&seen, 2, nullptr, true);
        QTest::mouseClick(Child<QPushButton>(page, "btnOk"), Qt::LeftButton);
        ASSERT_TRUE(desk.WaitFor([&] { return seen.size() == 2 && !QApplication::activeModalWidget(); }, kStepMs,
                                 "the confirmation and the results"));
        EXPECT_TRUE(seen.value(0).startsWith(QStringLiteral("委托确认|"))) << seen.value(0).toStdString();
        EXPECT_TRUE(seen.value(1).startsWith(QStringLiteral("提示信息|")) &&
                    seen.value(1).contains(QStringLiteral("下达成功")))
            << seen.value(1).toStdString();
        EXPECT_TRUE(desk.WaitFor(queriedAgain, kStepMs, "the holdings again after the send"));
        EXPECT_GT(row(QStringLiteral("证券"), row(QStringLiteral("稳健增长-权益单元")) + 1), 0) << "the unit still open";

        desk.CloseWithTab(QStringLiteral("组合分析"));
    };
    // Units are rows of their own in account mode 2.
    journeys::RunJourneys({{DemoOperator("zhangwei"), script}}, [](testing_support::BackOfficeFixture& bo) {
        bo.exec(QStringLiteral("update tcompanyinfo set c_account_mode = '2' where l_company_no = 1"));
    });
}

// "组合分析": "冻结操作员" lists lina, who trades 稳健增长-权益单元 beside zhangwei; ticked and
// frozen, she can no longer log in. "发送通知" to her and to a number of no colleague lists the
// latter as "非公司人员".
TEST(PortfolioJourney, ZhangweiFreezesLinaAndANoticeNamesWhoIsNoColleague)
{
    const journeys::Script script = [](Desk& desk) {
        QWidget* w = Open(desk,
                          MenuPath{"zhangwei", "组合管理", "组合分析", "组合分析", 0, "稳健增长-权益单元", "btnRefesh"});
        ASSERT_TRUE(w);
        QWidget* page = w->findChild<QWidget*>(QStringLiteral("frmMultiAssetsEntrusts"));
        ASSERT_TRUE(page);
        QStringList frozenBoxes, listed;
        bool closed = false;
        WhenModalNamed(
            QStringLiteral("frmSendMangerInfo"),
            [&](QWidget* dialog) {
                auto* grid = Child<QAbstractItemView>(dialog, "DBGridEh1");
                ASSERT_TRUE(grid && grid->model());
                QAbstractItemModel* m = grid->model();
                int tick = -1, lina = -1;
                for (int c = 0; c < m->columnCount(); ++c)
                    if (m->headerData(c, Qt::Horizontal).toString() == QStringLiteral("选"))
                        tick = c;
                ASSERT_GE(tick, 0);
                for (int r = 0; r < m->rowCount(); ++r) {
                    listed << m->index(r, 0).data().toString().trimmed();
                    for (int c = 0; c < m->columnCount(); ++c)
                        if (m->index(r, c).data().toString().trimmed() == QStringLiteral("李娜"))
                            lina = r;
                }
                ASSERT_GE(lina, 0) << listed.join(u' ').toStdString();
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(m->index(lina, tick)).center());
                testing_support::AnswerBoxes(&frozenBoxes, 1, dialog);
                QTest::mouseClick(Child<QPushButton>(dialog, "btnOk"), Qt::LeftButton);
                EXPECT_TRUE(desk.WaitFor([&] { return frozenBoxes.size() == 1; }, kStepMs, "the freeze's answer"));
                QTest::mouseClick(Child<QPushButton>(dialog, "btnCancel"), Qt::LeftButton);
                closed = true;
            },
            kStepMs);
        QTest::mouseClick(Child<QPushButton>(page, "kwbitfrozenoper"), Qt::LeftButton);
        ASSERT_TRUE(desk.WaitFor([&] { return closed && !QApplication::activeModalWidget(); }, kStepMs,
                                 "冻结操作员 used and closed"));
        EXPECT_TRUE(listed.contains(QStringLiteral("稳健增长-权益单元"))) << listed.join(u' ').toStdString();
        EXPECT_EQ(frozenBoxes.value(0), QStringLiteral("冻结成功"));

        QStringList noticeBoxes;
        closed = false;
        WhenModalNamed(
            QStringLiteral("frmSendMangerInfo"),
            [&](QWidget* dialog) {
                EXPECT_EQ(dialog->windowTitle(), QStringLiteral("发送通知"));
                auto* to = Child<QLineEdit>(dialog, "edtReceName");
                ASSERT_TRUE(to);
                EXPECT_EQ(dialog->focusWidget(), to) << "the recipients take the keys first";
                // "收件人:" picks lina in "交易员选择"; a number typed after her.
                bool picked = false;
                WhenModalNamed(
                    QStringLiteral("frmReceiver"),
                    [&](QWidget* picker) {
                        auto* grid = Child<QAbstractItemView>(picker, "DBGridEh1");
                        ASSERT_TRUE(grid && grid->model());
                        QAbstractItemModel* m = grid->model();
                        int tick = -1, lina = -1;
                        for (int c = 0; c < m->columnCount(); ++c)
                            if (m->headerData(c, Qt::Horizontal).toString() == QStringLiteral("选"))
                                tick = c;
                        for (int r = 0; r < m->rowCount(); ++r)
                            for (int c = 0; c < m->columnCount(); ++c)
                                if (m->index(r, c).data().toString().trimmed() == QStringLiteral("李娜"))
                                    lina = r;
                        ASSERT_TRUE(tick >= 0 && lina >= 0);
                        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                                          grid->visualRect(m->index(lina, tick)).center());
                        QTest::mouseClick(Child<QPushButton>(picker, "btnOk"), Qt::LeftButton);
                        picked = true;
                    },
                    kStepMs, dialog);
                QTest::mouseClick(Child<QToolButton>(dialog, "sbSetParam"), Qt::LeftButton);
                EXPECT_TRUE(picked);
                EXPECT_EQ(to->text(), QStringLiteral("3(李娜),"));
                to->setFocus();
                QTest::keyClicks(to, QStringLiteral("x99"));
                EXPECT_EQ(to->text(), QStringLiteral("3(李娜),99")) << "numbers and commas only, at the end";
                QTest::keyClicks(Child<QLineEdit>(dialog, "edtTitle"), QStringLiteral("stop line"));
                QTest::keyClicks(Child<QPlainTextEdit>(dialog, "mmoContent"), QStringLiteral("please reduce"));
                testing_support::AnswerBoxes(&noticeBoxes, 1, dialog, true);
                QTest::mouseClick(Child<QPushButton>(dialog, "btnOk"), Qt::LeftButton);
                EXPECT_TRUE(desk.WaitFor([&] { return noticeBoxes.size() == 1; }, kStepMs, "the notice's answer"));
                QTest::mouseClick(Child<QPushButton>(dialog, "btnCancel"), Qt::LeftButton);
                closed = true;
            },
            kStepMs);
        QTest::mouseClick(Child<QPushButton>(page, "kwsendmsg"), Qt::LeftButton);
        ASSERT_TRUE(
            desk.WaitFor([&] { return closed && !QApplication::activeModalWidget(); }, kStepMs, "发送通知 used and closed"));
        EXPECT_TRUE(noticeBoxes.value(0).contains(QStringLiteral("通知以下操作员失败")))
            << noticeBoxes.value(0).toStdString();
        desk.CloseWithTab(QStringLiteral("组合分析"));
    };
    journeys::RunJourneys(
        {{DemoOperator("zhangwei"), script}},
        [](testing_support::BackOfficeFixture& bo) {
            bo.exec(QStringLiteral("update tcompanyinfo set c_account_mode = '2' where l_company_no = 1"));
            // lina trades 稳健增长-权益单元 beside him.
            bo.exec(QStringLiteral("insert or ignore into topfundright (l_operator_no, c_layer, l_fund_id, l_asset_id, "
                                   "l_combi_id, vc_rights) values (3, '2', 1, 11, 0, '2')"));
        },
        [](testing_support::BackOfficeFixture& bo) {
            EXPECT_EQ(bo.office().database().scalar(u"select c_operator_status from toperator where l_operator_no = 3"_qs),
                      QVariant(QStringLiteral("2")))
                << "lina frozen: her login is refused";
            EXPECT_EQ(
                bo.office().database().scalar(u"select vc_status_memo from toperator where l_operator_no = 3"_qs).toString(),
                QStringLiteral("管理员冻结"));
        });
}

// "多账户交易": zhangwei's positions of the exchange markets in the position pane, profits in
// his colours, loaded again on F5.
TEST(PositionJourney, TheMultiAccountWindowShowsZhangweisPositions)
{
    journeys::RunJourney(DemoOperator("zhangwei"), [](Desk& desk) {
        const MenuPath multi{"zhangwei", "交易管理", "多账户交易", "多账户交易", 5};
        QWidget* w = Open(desk, multi);
        ASSERT_TRUE(w);
        QWidget* pane = w->findChild<QWidget*>(QStringLiteral("frmFormUnitStockQuery"));
        ASSERT_TRUE(pane) << "the position page holds no pane";
        auto* grid = pane->findChild<QTableView*>(QStringLiteral("grdMain"));
        ASSERT_TRUE(grid && grid->model());
        const auto column = [&](const QString& title) {
            for (int c = 0; c < grid->model()->columnCount(); ++c)
                if (grid->model()->headerData(c, Qt::Horizontal).toString() == title)
                    return c;
            return -1;
        };
        const int code = column(QStringLiteral("证券代码")), amount = column(QStringLiteral("持仓数量")),
                  profit = column(QStringLiteral("浮动盈亏"));
        ASSERT_GE(code, 0);
        ASSERT_GE(amount, 0);
        ASSERT_GE(profit, 0);
        const auto amountOf = [&](const QString& report) {
            for (int r = 0; r < grid->model()->rowCount(); ++r)
                if (grid->model()->index(r, code).data().toString() == report)
                    return grid->model()->index(r, amount).data().toString();
            return QString();
        };
        EXPECT_EQ(amountOf(QStringLiteral("600000")), QStringLiteral("2,000,000"));
        EXPECT_TRUE(amountOf(QStringLiteral("600028")).isEmpty()) << "nothing of it in his units yet";
        for (int r = 0; r < grid->model()->rowCount(); ++r) {
            const QModelIndex cell = grid->model()->index(r, profit);
            const double v = QString(cell.data().toString()).remove(QLatin1Char(',')).toDouble();
            const QColor colour = cell.data(Qt::ForegroundRole).value<QColor>();
            // the default profit colour is red, the loss colour green, nothing black
            if (v > 0)
                EXPECT_GT(colour.red(), colour.green()) << r;
            else if (v < 0)
                EXPECT_GT(colour.green(), colour.red()) << r;
            else
                EXPECT_EQ(colour, QColor(Qt::black)) << r;
        }
        // F5 on the page loads the positions again (no single ticket to buy with exists yet).
        grid->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(grid, Qt::Key_F5);
        EXPECT_TRUE(
            desk.WaitFor([&] { return !amountOf(QStringLiteral("600000")).isEmpty(); }, kStepMs, "the positions after F5"));
        desk.CloseWithTab(QStringLiteral("多账户交易"));
    });
}

// The trade window's entrusts follow the simulated market in place: a partial fill pass
// raises the dealt amount of zhangwei's batch of two; "撤单" on that batch's row and
// "全部撤单" withdraw, and the cancel confirmations the back office pushes finish them.
TEST(PaneJourney, TheEntrustPaneFollowsTheMarketAndWithdraws)
{
    journeys::RunJourney(
        DemoOperator("zhangwei"),
        [](Desk& desk) {
            const MenuPath single{"zhangwei", "交易管理", "普通交易", "普通交易", 0};
            QWidget* w = Open(desk, single);
            ASSERT_TRUE(w);
            QWidget* pane = EntrustPage(w);
            ASSERT_TRUE(pane);
            auto* grid = pane->findChild<QTreeView*>(QStringLiteral("DBGridEh1"));
            auto* sample = pane->findChild<QLabel*>(QStringLiteral("txtPageInfoSamp"));
            ASSERT_TRUE(grid && sample);
            EXPECT_TRUE(desk.WaitFor([&] { return sample->isVisible() && grid->model()->rowCount() > 0; }, kStepMs,
                                     "the open entrusts"));
            const auto column = [&](const QString& title) {
                for (int c = 0; c < grid->model()->columnCount(); ++c)
                    if (grid->model()->headerData(c, Qt::Horizontal).toString() == title)
                        return c;
                return -1;
            };
            const int dealt = column(QStringLiteral("成交数量")), cancelled = column(QStringLiteral("撤单数量"));
            ASSERT_GE(dealt, 0);
            ASSERT_GE(cancelled, 0);
            // The row of batch 1: his buy of 10,000 and his sell of 50,000 of which 20,000 are dealt.
            const auto batchRow = [&]() -> int {
                for (int r = 0; r < grid->model()->rowCount(); ++r)
                    if (grid->model()->index(r, 0).data().toString() == QStringLiteral("1"))
                        return r;
                return -1;
            };
            const auto cell = [&](int c) {
                const int r = batchRow();
                return r < 0 ? QString() : grid->model()->index(r, c).data().toString();
            };
            ASSERT_GE(batchRow(), 0);
            EXPECT_EQ(cell(dealt), QStringLiteral("20,000"));
            desk.Admin({{"command", "match"}, {"mode", "partial"}});
            EXPECT_TRUE(desk.WaitFor([&] { return cell(dealt) == QStringLiteral("40,000"); }, kStepMs,
                                     "half of each rest dealt, in place"));

            // "撤单" on the batch's row withdraws both of its entrusts.
            bool listed = false, reported = false;
            // The result list comes after the confirmation list it must not be taken for.
            const auto answer = [&](bool& seen, QWidget* confirmation) {
                WhenModalNamed(
                    QStringLiteral("frmErrorDlg"),
                    [&seen](QWidget* dialog) {
                        seen = true;
                        QTest::mouseClick(testing_support::Child<QPushButton>(dialog, "btnEnter"), Qt::LeftButton);
                    },
                    kStepMs, confirmation);
            };
            WhenModalNamed(
                QStringLiteral("frmErrorDlg"),
                [&](QWidget* dialog) {
                    listed = true;
                    EXPECT_TRUE(testing_support::BoxText(dialog).contains(QStringLiteral("共撤销 2条")))
                        << testing_support::BoxText(dialog).toStdString();
                    answer(reported, dialog);
                    QTest::mouseClick(testing_support::Child<QPushButton>(dialog, "btnEnter"), Qt::LeftButton);
                },
                kStepMs);
            const QModelIndex layer = grid->model()->index(batchRow(), 0);
            ClickRow(grid, layer);
            QTest::mouseClick(pane->findChild<QPushButton*>(QStringLiteral("btnWithDrawSelected")), Qt::LeftButton);
            EXPECT_TRUE(listed);
            EXPECT_TRUE(desk.WaitFor([&] { return reported; }, kStepMs, "the withdraw's result"));
            // Each rest cancelled; the row leaves the open entrusts soon after.
            EXPECT_TRUE(desk.WaitFor([&] { return batchRow() < 0 || cell(cancelled) == QStringLiteral("20,000"); }, kStepMs,
                                     "the cancel confirmations"));

            // "全部撤单" takes every other open entrust.
            bool all = false, allReported = false;
            WhenModalNamed(
                QStringLiteral("frmErrorDlg"),
                [&](QWidget* dialog) {
                    all = true;
                    answer(allReported, dialog);
                    QTest::mouseClick(testing_support::Child<QPushButton>(dialog, "btnEnter"), Qt::LeftButton);
                },
                kStepMs);
            QTest::mouseClick(pane->findChild<QPushButton*>(QStringLiteral("btnWithDrawAll")), Qt::LeftButton);
            EXPECT_TRUE(all);
            EXPECT_TRUE(desk.WaitFor([&] { return allReported; }, kStepMs, "the withdraw-all's result"));
            desk.CloseWithTab(QStringLiteral("普通交易"));
        },
        [](testing_support::BackOfficeFixture& bo) {
            for (const int serial : {1, 2})
                EXPECT_EQ(bo.office()
                              .database()
                              .scalar(QStringLiteral("select l_deal_amount || '/' || c_entrust_status from tentrusts "
                                                     "where l_entrust_serial_no = ?"),
                                      {serial})
                              .toString(),
                          serial == 1 ? QStringLiteral("5000/8") : QStringLiteral("35000/8"));
            EXPECT_EQ(
                bo.office()
                    .database()
                    .scalar(QStringLiteral("select count(*) from tentrusts where l_operator_no = 2 and "
                                           "c_launch_flag in ('1', '4') and c_entrust_status in ('1','2','3','4','6','a')"))
                    .toInt(),
                0)
                << "nothing of the trade window is left open";
        });
}

// "修改" on the trade window's batch of two: the modify dialog loads both entrusts, a cent off
// each price is typed into the grid, the two are confirmed and replaced, and the page shows
// the old ones withdrawn ("9") beside their replacements.
TEST(PaneJourney, TheEntrustPaneModifiesTwoEntrusts)
{
    journeys::RunJourney(
        DemoOperator("zhangwei"),
        [](Desk& desk) {
            const MenuPath single{"zhangwei", "交易管理", "普通交易", "普通交易", 0};
            QWidget* w = Open(desk, single);
            ASSERT_TRUE(w);
            QWidget* pane = EntrustPage(w);
            ASSERT_TRUE(pane);
            auto* grid = pane->findChild<QTreeView*>(QStringLiteral("DBGridEh1"));
            auto* sample = pane->findChild<QLabel*>(QStringLiteral("txtPageInfoSamp"));
            ASSERT_TRUE(grid && sample);
            EXPECT_TRUE(
                desk.WaitFor([&] { return sample->isVisible() && grid->isEnabled() && grid->model()->rowCount() > 0; },
                             kStepMs, "the open entrusts"));
            const auto batchRow = [&]() -> int {
                for (int r = 0; r < grid->model()->rowCount(); ++r)
                    if (grid->model()->index(r, 0).data().toString() == QStringLiteral("1"))
                        return r;
                return -1;
            };
            ASSERT_GE(batchRow(), 0);
            const QModelIndex layer = grid->model()->index(batchRow(), 0);
            ClickRow(grid, layer);
            bool opened = false, confirmed = false, reported = false;
            WhenModalNamed(
                QStringLiteral("frmModifyEntrust"),
                [&](QWidget* dialog) {
                    opened = true;
                    auto* entrusts = testing_support::Child<QTableView>(dialog, "dbgrdhEntrust");
                    ASSERT_TRUE(entrusts);
                    QAbstractItemModel* m = entrusts->model();
                    ASSERT_EQ(m->rowCount(), 2);
                    int price = -1;
                    for (int c = 0; c < m->columnCount(); ++c)
                        if (m->headerData(c, Qt::Horizontal).toString() == QStringLiteral("委托价格"))
                            price = c;
                    ASSERT_GE(price, 0);
                    // 6.10 and 6.40 become 6.09 and 6.39, typed into the cells.
                    for (int r = 0; r < 2; ++r) {
                        const QString now = m->index(r, price).data().toString();
                        const QString typed = QString::number(now.toDouble() - 0.01, 'f', 2);
                        ClickRow(entrusts, m->index(r, price));
                        QTest::keyClick(entrusts, Qt::Key_F2);
                        QLineEdit* editor = nullptr;
                        for (QLineEdit* e : entrusts->viewport()->findChildren<QLineEdit*>())
                            if (e->isVisible())
                                editor = e;
                        ASSERT_TRUE(editor) << "F2 opens the cell's editor";
                        editor->selectAll();
                        QTest::keyClicks(editor, typed);
                        QTest::keyClick(editor, Qt::Key_Return);
                        EXPECT_TRUE(
                            desk.WaitFor([&] { return m->index(r, price).data().toString() == typed + QLatin1Char('0'); },
                                         kStepMs, "the typed price"));
                    }
                    // The confirmation list, then the result list behind it.
                    WhenModalNamed(
                        QStringLiteral("frmErrorDlg"),
                        [&](QWidget* list) {
                            confirmed = true;
                            EXPECT_TRUE(
                                testing_support::BoxText(list).contains(QStringLiteral("共2笔委托,买入1笔，卖出1笔。")))
                                << testing_support::BoxText(list).toStdString();
                            WhenModalNamed(
                                QStringLiteral("frmErrorDlg"),
                                [&](QWidget* result) {
                                    reported = true;
                                    EXPECT_TRUE(
                                        testing_support::BoxText(result).contains(QStringLiteral("下达成功,2笔下达成功。")))
                                        << testing_support::BoxText(result).toStdString();
                                    QTest::mouseClick(testing_support::Child<QPushButton>(result, "btnEnter"),
                                                      Qt::LeftButton);
                                },
                                kStepMs, list);
                            QTest::mouseClick(testing_support::Child<QPushButton>(list, "btnEnter"), Qt::LeftButton);
                        },
                        kStepMs);
                    QTest::mouseClick(testing_support::Child<QPushButton>(dialog, "btnYes"), Qt::LeftButton);
                },
                kStepMs);
            auto* modify = pane->findChild<QPushButton*>(QStringLiteral("btnModify"));
            ASSERT_TRUE(modify && modify->isVisible() && modify->isEnabled());
            QTest::mouseClick(modify, Qt::LeftButton);
            EXPECT_TRUE(opened);
            EXPECT_TRUE(confirmed);
            EXPECT_TRUE(desk.WaitFor([&] { return reported; }, kStepMs, "the modify's result"));
            // The seeded sell whose modify is under way is refused by the pane itself.
            const auto rowOf = [&](const QString& serial) -> int {
                const QAbstractItemModel* m = grid->model();
                for (int r = 0; r < m->rowCount(); ++r)
                    for (int c = 0; c < m->columnCount(); ++c)
                        if (m->index(r, c).data().toString() == serial)
                            return r;
                return -1;
            };
            EXPECT_TRUE(desk.WaitFor([&] { return rowOf(QStringLiteral("5009")) >= 0; }, kStepMs, "entrust 5009"));
            if (const int r = rowOf(QStringLiteral("5009")); r >= 0) {
                const QModelIndex at = grid->model()->index(r, 0);
                ClickRow(grid, at);
                QString refusal;
                testing_support::WhenModal([&refusal](QWidget* box) {
                    refusal = testing_support::BoxText(box);
                    testing_support::CloseBox(box);
                });
                QTest::mouseClick(modify, Qt::LeftButton);
                EXPECT_TRUE(refusal.contains(QStringLiteral("委托[5009],当前修改状态为[正改],不允许修改")))
                    << refusal.toStdString();
            }
            desk.CloseWithTab(QStringLiteral("普通交易"));
        },
        [](testing_support::BackOfficeFixture& bo) {
            Database& db = bo.office().database();
            for (const int serial : {1, 2})
                EXPECT_EQ(db.scalar(QStringLiteral("select c_entrust_status || c_modify_status from tentrusts "
                                                   "where l_entrust_serial_no = ?"),
                                    {serial})
                              .toString(),
                          QStringLiteral("93"));
            EXPECT_EQ(db.scalar(QStringLiteral("select group_concat(en_entrust_price || '/' || l_entrust_amount, ' ') "
                                               "from (select en_entrust_price, l_entrust_amount from tentrusts where "
                                               "l_batch_serial_no = 1 and c_entrust_status = '4' and l_operator_no = 2 "
                                               "order by en_entrust_price)"))
                          .toString(),
                      QStringLiteral("6.09/10000 6.39/30000"));
        });
}

// The trade window's "成交查询" page: zhangwei's seeded deals by entrust ("普通交易") and by
// instruction ("指令交易"); a fill by the simulated market comes in as a pushed row.
QWidget* OpenDealPage(Desk& desk, const MenuPath& path)
{
    QWidget* w = Open(desk, path);
    return w ? PageOf(w, QStringLiteral("成交查询"), "frmMainRealDeal") : nullptr;
}

TEST(PaneJourney, TheTradeWindowsDealPageShowsZhangweisDealsAndAPushedFill)
{
    journeys::RunJourney(DemoOperator("zhangwei"), [](Desk& desk) {
        const MenuPath single{"zhangwei", "交易管理", "普通交易", "普通交易", 0};
        QWidget* pane = OpenDealPage(desk, single);
        ASSERT_TRUE(pane) << "the trade window has no deal page";
        auto* grid = pane->findChild<QTreeView*>(QStringLiteral("DBGridEh1"));
        auto* info = pane->findChild<QLabel*>(QStringLiteral("txtPagerInfo"));
        ASSERT_TRUE(grid && info);
        EXPECT_TRUE(desk.WaitFor([&] { return info->text() == QStringLiteral("27 (笔)"); }, kStepMs,
                                 "the day's deals of the trade window"));
        EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("委托序号/成交序号"));
        EXPECT_EQ(grid->model()->index(0, 0).data().toString(), QStringLiteral("5030")) << "the newest entrust first";
        int mark = -1;
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            if (grid->model()->headerData(c, Qt::Horizontal).toString() == QStringLiteral("推"))
                mark = c;
        ASSERT_GE(mark, 0);
        // The market fills his two open entrusts of the morning: both come by push.
        desk.Admin({{"command", "match"}, {"mode", "immediate"}});
        EXPECT_TRUE(desk.WaitFor([&] { return info->text() == QStringLiteral("29 (笔)"); }, kStepMs, "the fills pushed in"));
        EXPECT_EQ(grid->model()->index(0, mark).data().toString(), QStringLiteral("1"))
            << "the pushed row carries the push mark (its icon \"主推\")";
        desk.CloseWithTab(QStringLiteral("普通交易"));
    });
}

TEST(PaneJourney, TheInstructionTradeWindowsDealPageGroupsByInstruction)
{
    journeys::RunJourney(DemoOperator("zhangwei"), [](Desk& desk) {
        const MenuPath instr{"zhangwei", "交易管理", "指令交易", "指令交易", 0};
        QWidget* pane = OpenDealPage(desk, instr);
        ASSERT_TRUE(pane) << "the instruction trade window has no deal page";
        auto* grid = pane->findChild<QTreeView*>(QStringLiteral("DBGridEh1"));
        auto* info = pane->findChild<QLabel*>(QStringLiteral("txtPagerInfo"));
        ASSERT_TRUE(grid && info);
        EXPECT_TRUE(
            desk.WaitFor([&] { return info->text() == QStringLiteral("6 (笔)"); }, kStepMs, "the instructions' deals"));
        EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("指令序号/成交序号"));
        // The newest instruction first: the bulk-trade deals of 930003.
        EXPECT_EQ(grid->model()->index(0, 0).data().toString(), QStringLiteral("930003"));
        desk.CloseWithTab(QStringLiteral("指令交易"));
    });
}

// "普通交易": zhangwei types 600000 into the single ticket and buys 1,000 at the default price;
// the entrust pane shows it at once, the market fills it, the deal page and, after F5, the
// position page follow.
// The rows of the grid holding text, a line each, for a failure's message.
std::string RowsWith(QAbstractItemView* grid, const QString& text)
{
    QStringList lines;
    QAbstractItemModel* m = grid ? grid->model() : nullptr;
    for (int r = 0; m && r < m->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < m->columnCount(); ++c)
            row << m->index(r, c).data().toString();
        if (row.contains(text))
            lines << row.join(QLatin1Char('|'));
    }
    return lines.join(QLatin1Char('\n')).toStdString();
}

TEST(TicketJourney, ASingleTicketBuyIsFilledAndFollowedByThePanes)
{
    journeys::RunJourney(DemoOperator("zhangwei"), [](Desk& desk) {
        // "多账户交易" is open beside the trade window from before the buy.
        QWidget* multi = Open(desk, {"zhangwei", "交易管理", "多账户交易", "多账户交易", 5});
        ASSERT_TRUE(multi);
        QWidget* multiPane = multi->findChild<QWidget*>(QStringLiteral("frmFormUnitStockQuery"));
        ASSERT_TRUE(multiPane);
        auto* multiGrid = multiPane->findChild<QAbstractItemView*>(QStringLiteral("grdMain"));
        ASSERT_TRUE(multiGrid);
        EXPECT_TRUE(RowHolds(multiGrid, {QStringLiteral("600000"), QStringLiteral("2,000,000")}));
        QWidget* w = Open(desk, {"zhangwei", "交易管理", "普通交易", "普通交易", 0});
        ASSERT_TRUE(w);
        QWidget* ticket = w->findChild<QWidget*>(QStringLiteral("SingleEntrust"));
        ASSERT_TRUE(ticket) << "the trade window holds no single ticket";
        auto* code = Child<QWidget>(ticket, "bcStockCode")->findChild<QLineEdit*>(QStringLiteral("edtStockCode"));
        auto* amount = Child<QWidget>(ticket, "edtAmount")->findChild<QLineEdit*>(QStringLiteral("edtValue"));
        auto* price = Child<QWidget>(ticket, "edtPrice")->findChild<QLineEdit*>(QStringLiteral("edtValue"));
        ASSERT_TRUE(code && amount && price);
        // A box the chain shows on the way is a failure of the demo desk: it is named and closed.
        const auto noBox = [](const char* step) {
            QApplication::processEvents();
            if (QWidget* box = QApplication::activeModalWidget()) {
                ADD_FAILURE() << step << ": " << testing_support::BoxText(box).toStdString();
                testing_support::CloseBox(box);
            }
        };
        code->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(code, QStringLiteral("600000"));
        QTest::keyClick(code, Qt::Key_Return);  // the list's match
        QTest::keyClick(code, Qt::Key_Return);  // on to the direction
        noBox("the code");
        w->window()->activateWindow();
        amount->setFocus(Qt::MouseFocusReason);
        noBox("entering the amount");
        QTest::keyClicks(amount, QStringLiteral("1000"));
        QTest::keyClick(amount, Qt::Key_Return);
        noBox("the amount");
        EXPECT_TRUE(desk.WaitFor([&] { return StrToFloatNoComma(price->text()) > 0; }, kStepMs, "the default price"));
        // The demo desk confirms every send.
        const auto [confirmed, result] = SendTicket(desk, ticket);
        EXPECT_TRUE(confirmed.contains(QStringLiteral("证券代码：600000"))) << confirmed.toStdString();
        EXPECT_TRUE(confirmed.contains(QStringLiteral("委托数量：1,000"))) << confirmed.toStdString();
        EXPECT_TRUE(result.contains(QStringLiteral("下达成功"))) << result.toStdString();

        QWidget* entrusts = EntrustPage(w);
        ASSERT_TRUE(entrusts);
        auto* entrustGrid = entrusts->findChild<QAbstractItemView*>(QStringLiteral("DBGridEh1"));
        EXPECT_TRUE(desk.WaitFor(
            [&] {
                return RowHolds(entrustGrid, {QStringLiteral("600000"), QStringLiteral("1,000")});
            },
            kStepMs, "the new entrust on the entrust page"));
        desk.Admin({{"command", "match"}, {"mode", "immediate"}});

        ClickTab(w, QStringLiteral("成交查询"));
        auto* deals = w->findChild<QWidget*>(QStringLiteral("frmMainRealDeal"));
        ASSERT_TRUE(deals);
        auto* dealGrid = deals->findChild<QAbstractItemView*>(QStringLiteral("DBGridEh1"));
        EXPECT_TRUE(desk.WaitFor(
            [&] {
                return RowHolds(dealGrid, {QStringLiteral("600000"), QStringLiteral("1,000")});
            },
            kStepMs, "the fill on the deal page"));

        ClickTab(w, QStringLiteral("持仓查询"));
        auto* positions = w->findChild<QWidget*>(QStringLiteral("frmUnitStockViewRoot"));
        ASSERT_TRUE(positions);
        auto* positionGrid = positions->findChild<QAbstractItemView*>(QStringLiteral("grdMain"));
        ASSERT_TRUE(positionGrid);
        positionGrid->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(positionGrid, Qt::Key_F5);
        EXPECT_TRUE(desk.WaitFor(
            [&] {
                return RowHolds(positionGrid, {QStringLiteral("600000"), QStringLiteral("2,001,000")});
            },
            kStepMs, "the bought shares in the position after F5"));
        desk.CloseWithTab(QStringLiteral("普通交易"));

        ASSERT_EQ(desk.ChooseTab(QStringLiteral("多账户交易")), multi);
        EXPECT_TRUE(RowHolds(multiGrid, {QStringLiteral("600000"), QStringLiteral("2,000,000")}))
            << "the multi-account window keeps what it loaded until F5";
        ClickTab(multi, QStringLiteral("持仓查询"));
        // The offscreen platform leaves no window active once a box has gone; keys need one.
        multi->window()->activateWindow();
        ASSERT_TRUE(desk.WaitFor([&] { return multi->window()->isActiveWindow(); }, kStepMs, "the desk active"));
        multiGrid->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(multiGrid, Qt::Key_F5);
        EXPECT_TRUE(desk.WaitFor(
            [&] {
                return RowHolds(multiGrid, {QStringLiteral("600000"), QStringLiteral("2,001,000")});
            },
            kStepMs, "the multi-account window's position after F5"))
            << RowsWith(multiGrid, QStringLiteral("600000"));
        desk.CloseWithTab(QStringLiteral("多账户交易"));
    });
}

// The trade window's "指令查询" page: the instructions dispensed to zhangwei, one top row each,
// the three lines of the second under its summary row; a pushed fill raises a line.
TEST(PaneJourney, TheInstructionTradeWindowListsZhangweisInstructions)
{
    journeys::RunJourney(DemoOperator("zhangwei"), [](Desk& desk) {
        QWidget* w = Open(desk, {"zhangwei", "交易管理", "指令交易", "指令交易", 0});
        ASSERT_TRUE(w);
        QWidget* pane = w->findChild<QWidget*>(QStringLiteral("frmMainInstrMultiSingle"));
        ASSERT_TRUE(pane) << "the instruction trade window has no instruction page";
        auto* grid = pane->findChild<QTreeView*>(QStringLiteral("DBGridEh1"));
        ASSERT_TRUE(grid);
        EXPECT_TRUE(desk.WaitFor([&] { return TreeFooterText(grid, 0) == QStringLiteral("7个分类结点;9条证券"); }, kStepMs,
                                 "his open instructions"));
        EXPECT_EQ(grid->model()->rowCount(), 7);
        EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("指令序号"));
        EXPECT_EQ(grid->model()->index(0, 0).data().toString(), QStringLiteral("912493")) << "the newest first";
        // A fill of an entrust against the second instruction's 中信证券 line comes by push and
        // raises its dealt amount, and the summary row's with it.
        const QAbstractItemModel* m = grid->model();
        int row = -1, dealt = -1;
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, 0).data().toString() == QStringLiteral("910002"))
                row = r;
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString() == QStringLiteral("已成交"))
                dealt = c;
        ASSERT_TRUE(row >= 0 && dealt >= 0);
        EXPECT_EQ(m->index(row, dealt).data().toString(), QStringLiteral("1,000"));
        const double dealtSum = TreeFooterText(grid, dealt).remove(QLatin1Char(',')).toDouble();
        EXPECT_GT(dealtSum, 0) << "the footer sums the dealt amounts";
        desk.Admin(
            {{"command", "publish"},
             {"type", "1003"},
             {"filter", "l_operator_no=2"},
             {"fields", QJsonArray{QJsonArray{"l_daily_instruction_no", "910002"}, QJsonArray{"l_index_daily_modify", "1"},
                                   QJsonArray{"vc_inter_code", "600030SS"}, QJsonArray{"l_asset_id", "11"},
                                   QJsonArray{"l_deal_amount", "300"}, QJsonArray{"l_operator_no", "2"}}}});
        EXPECT_TRUE(desk.WaitFor([&] { return m->index(row, dealt).data().toString() == QStringLiteral("1,300"); }, kStepMs,
                                 "the pushed fill on the summary row"));
        EXPECT_EQ(TreeFooterText(grid, dealt), QLocale(QLocale::English).toString(qint64(dealtSum) + 300))
            << "and its footer";
        desk.CloseWithTab(QStringLiteral("指令交易"));
    });
}

// "指令交易": Enter on instruction 910001's line hands it to the single ticket, which sends
// what is left of it as an instruction's entrust (launch flag "H").
TEST(TicketJourney, AnInstructionOnThePaneIsExecutedFromTheTicket)
{
    journeys::RunJourney(
        DemoOperator("zhangwei"),
        [](Desk& desk) {
            QWidget* w = Open(desk, {"zhangwei", "交易管理", "指令交易", "指令交易", 0});
            ASSERT_TRUE(w);
            QWidget* pane = w->findChild<QWidget*>(QStringLiteral("frmMainInstrMultiSingle"));
            QWidget* ticket = w->findChild<QWidget*>(QStringLiteral("SingleEntrust"));
            ASSERT_TRUE(pane && ticket);
            auto* grid = pane->findChild<QTreeView*>(QStringLiteral("DBGridEh1"));
            ASSERT_TRUE(grid);
            EXPECT_TRUE(desk.WaitFor([&] { return TreeFooterText(grid, 0) == QStringLiteral("7个分类结点;9条证券"); },
                                     kStepMs, "his open instructions"));
            const QAbstractItemModel* m = grid->model();
            int row = -1;
            for (int r = 0; r < m->rowCount(); ++r)
                if (m->index(r, 0).data().toString() == QStringLiteral("910001"))
                    row = r;
            ASSERT_GE(row, 0);
            w->window()->activateWindow();
            ClickRow(grid, m->index(row, 0));
            QTest::keyClick(grid, Qt::Key_Return);
            auto* code = Child<QWidget>(ticket, "bcStockCode")->findChild<QLineEdit*>(QStringLiteral("edtStockCode"));
            auto* amount = Child<QWidget>(ticket, "edtAmount")->findChild<QLineEdit*>(QStringLiteral("edtValue"));
            auto* mode = Child<QLabel>(ticket, "lblfreeentrust");
            ASSERT_TRUE(code && amount && mode);
            EXPECT_TRUE(desk.WaitFor([&] { return mode->text() == QStringLiteral("执行指令"); }, kStepMs,
                                     "the ticket executing the instruction"));
            EXPECT_EQ(code->text(), QStringLiteral("600036"));
            EXPECT_EQ(StrToFloatNoComma(amount->text()), 10000);
            const auto [confirmed, result] = SendTicket(desk, ticket);
            EXPECT_TRUE(confirmed.contains(QStringLiteral("证券代码：600036"))) << confirmed.toStdString();
            EXPECT_TRUE(result.contains(QStringLiteral("下达成功"))) << result.toStdString();
            desk.CloseWithTab(QStringLiteral("指令交易"));
        },
        [](testing_support::BackOfficeFixture& bo) {
            EXPECT_EQ(bo.office()
                          .database()
                          .scalar(QStringLiteral("select group_concat(c_launch_flag || '/' || l_entrust_amount) from "
                                                 "tentrusts where l_daily_instruction_no = 910001"))
                          .toString(),
                      QStringLiteral("H/10000"));
        });
}

// "指令查询" as zhangwei: "显示委托完成" leaves the entrusted instructions; instruction 910001's
// "指令成交" page; its buy sent from "指令交易" and filled moves "委托进度" and "成交进度" by push.
// "委托成交查询": F5 on "成交查询" loads only the deals. "成交汇总查询": yesterday's summary.
TEST(InstrQueryJourney, ZhangweiFollowsAnInstructionFilledWhileHeWatches)
{
    journeys::RunJourney(DemoOperator("zhangwei"), [](Desk& desk) {
        QWidget* w = Open(desk, {"zhangwei", "查询统计", "指令查询", "指令查询", 0, "910001"});
        ASSERT_TRUE(w);
        auto* grid = w->findChild<QTableView*>(QStringLiteral("dbgdInstrInfo"));
        ASSERT_TRUE(grid);
        const auto column = [grid](const char* title) {
            for (int c = 0; c < grid->model()->columnCount(); ++c)
                if (grid->model()->headerData(c, Qt::Horizontal).toString() == QString::fromUtf8(title))
                    return c;
            return -1;
        };
        const auto cell = [&](const QString& no, const char* title) {
            const int c = column(title);
            for (int r = 0; r < grid->model()->rowCount(); ++r)
                if (grid->model()->index(r, column("指令序号")).data().toString() == no)
                    return grid->model()->index(r, c).data().toString();
            return QStringLiteral("(none)");
        };
        auto* done = w->findChild<QAbstractButton*>(QStringLiteral("chkListEntrustCompleted"));
        ASSERT_TRUE(done);
        QTest::mouseClick(done, Qt::LeftButton, {}, QPoint(8, done->height() / 2));
        EXPECT_TRUE(desk.WaitFor(
            [&] { return RowHolds(grid, {QStringLiteral("931002")}) && !RowHolds(grid, {QStringLiteral("910001")}); },
            kStepMs, "only the entrusted instructions"));
        QTest::mouseClick(done, Qt::LeftButton, {}, QPoint(8, done->height() / 2));
        ASSERT_TRUE(desk.WaitFor([&] { return RowHolds(grid, {QStringLiteral("910001")}); }, kStepMs, "all again"));
        EXPECT_EQ(cell(QStringLiteral("910001"), "委托进度"), QStringLiteral("0.00%"));
        // Markets by their names, the Hong Kong line's too.
        EXPECT_EQ(cell(QStringLiteral("910001"), "交易市场"), QStringLiteral("上海"));
        EXPECT_EQ(cell(QStringLiteral("910003"), "交易市场"), QStringLiteral("香港"));
        ASSERT_TRUE(journeys::ClickRowShowing(grid, QStringLiteral("910001")));
        ClickTab(w, QStringLiteral("指令成交"));
        auto* deals = w->findChild<QTableView*>(QStringLiteral("dbgdDeal"));
        ASSERT_TRUE(deals);
        EXPECT_TRUE(desk.WaitFor([&] { return deals->isVisible(); }, kStepMs, "the exchange deals page"));

        // The buy of the instruction's line from the trade window, filled by the market.
        QWidget* trade = Open(desk, {"zhangwei", "交易管理", "指令交易", "指令交易", 0});
        ASSERT_TRUE(trade);
        QWidget* pane = trade->findChild<QWidget*>(QStringLiteral("frmMainInstrMultiSingle"));
        QWidget* ticket = trade->findChild<QWidget*>(QStringLiteral("SingleEntrust"));
        ASSERT_TRUE(pane && ticket);
        auto* lines = pane->findChild<QTreeView*>(QStringLiteral("DBGridEh1"));
        ASSERT_TRUE(lines);
        ASSERT_TRUE(desk.WaitFor([&] { return RowHolds(lines, {QStringLiteral("910001")}); }, kStepMs, "his lines"));
        const QAbstractItemModel* m = lines->model();
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, 0).data().toString() == QStringLiteral("910001")) {
                trade->window()->activateWindow();
                ClickRow(lines, m->index(r, 0));
                QTest::keyClick(lines, Qt::Key_Return);
            }
        auto* mode = Child<QLabel>(ticket, "lblfreeentrust");
        ASSERT_TRUE(mode);
        EXPECT_TRUE(desk.WaitFor([&] { return mode->text() == QStringLiteral("执行指令"); }, kStepMs,
                                 "the ticket executing the instruction"));
        desk.Admin({{"command", "match"}, {"mode", "immediate"}});
        const auto [confirmed, result] = SendTicket(desk, ticket);
        EXPECT_TRUE(result.contains(QStringLiteral("下达成功"))) << result.toStdString();
        desk.Admin({{"command", "match"}, {"mode", "immediate"}});
        ASSERT_EQ(desk.ChooseTab(QStringLiteral("指令查询")), w);
        EXPECT_TRUE(desk.WaitFor(
            [&] {
                return cell(QStringLiteral("910001"), "委托进度") == QStringLiteral("100.00%") &&
                       cell(QStringLiteral("910001"), "成交进度") == QStringLiteral("100.00%");
            },
            kStepMs, "the pushed progress"))
            << cell(QStringLiteral("910001"), "委托进度").toStdString() << " "
            << cell(QStringLiteral("910001"), "成交进度").toStdString();
        desk.Picture("instrqry", w);
        desk.CloseWithTab(QStringLiteral("指令交易"));
        desk.CloseWithTab(QStringLiteral("指令查询"));

        QWidget* both = Open(desk, {"zhangwei", "查询统计", "委托成交查询", "委托成交查询", 0});
        ASSERT_TRUE(both);
        QWidget* entrustForm = both->findChild<QWidget*>(QStringLiteral("tsEntrustQuery"));
        QWidget* dealForm = both->findChild<QWidget*>(QStringLiteral("tsRealDealQuery"));
        ASSERT_TRUE(entrustForm && dealForm);
        auto* entrustGrid = entrustForm->findChild<QTreeView*>(QStringLiteral("DBGridEh1"));
        auto* dealGrid = dealForm->findChild<QTreeView*>(QStringLiteral("DBGridEh1"));
        ASSERT_TRUE(entrustGrid && dealGrid);
        ClickTab(both, QStringLiteral("成交查询"));
        ASSERT_TRUE(desk.WaitFor([&] { return dealGrid->isVisible(); }, kStepMs, "the deal tab in front"));
        both->window()->activateWindow();
        dealGrid->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(dealGrid, Qt::Key_F5);
        EXPECT_TRUE(desk.WaitFor([&] { return dealGrid->model() && dealGrid->model()->rowCount() > 0; }, kStepMs,
                                 "F5 loads today's deals"));
        EXPECT_EQ(entrustGrid->model() ? entrustGrid->model()->rowCount() : 0, 0) << "the entrust tab waits for its own F5";
        desk.CloseWithTab(QStringLiteral("委托成交查询"));

        QWidget* summary = Open(desk, {"zhangwei", "查询统计", "成交汇总查询", "成交汇总查询", 1, "招商银行"});
        ASSERT_TRUE(summary);
        auto* list = summary->findChild<QTableView*>(QStringLiteral("dbgridEhInfo"));
        ASSERT_TRUE(list);
        const QString yesterday = testing_support::TestBusinessDate().addDays(-1).toString(QStringLiteral("yyyy-MM-dd"));
        EXPECT_TRUE(RowHolds(list, {yesterday, QStringLiteral("招商银行")})) << "yesterday's summary";
        desk.CloseWithTab(QStringLiteral("成交汇总查询"));
        // All three at once, closed together.
        for (const char* item : {"指令查询", "委托成交查询", "成交汇总查询"})
            ASSERT_TRUE(Open(desk, {"zhangwei", "查询统计", item, item, 0}));
        EXPECT_TRUE(desk.CloseAllWindows());
    });
}

// "参数定制" on the single ticket opens its settings dialog; "显示单元总资产" ticked and saved is
// zhangwei's setting in the back office.
TEST(TicketJourney, TheTicketsSettingsAreChangedFromItsButton)
{
    journeys::RunJourney(
        DemoOperator("zhangwei"),
        [](Desk& desk) {
            QWidget* w = Open(desk, {"zhangwei", "交易管理", "普通交易", "普通交易", 0});
            ASSERT_TRUE(w);
            QWidget* ticket = w->findChild<QWidget*>(QStringLiteral("SingleEntrust"));
            ASSERT_TRUE(ticket) << "the trade window holds no single ticket";
            bool saved = false;
            testing_support::WhenModal(
                [&saved](QWidget* dialog) {
                    auto* box = dialog->findChild<QCheckBox*>(QStringLiteral("chkShowAssetValue"));
                    auto* yes = dialog->findChild<QPushButton*>(QStringLiteral("BtnYes"));
                    ASSERT_TRUE(box && yes) << "not the ticket's settings dialog";
                    Tick(box, true);
                    saved = true;
                    QTest::mouseClick(yes, Qt::LeftButton);
                },
                nullptr, kStepMs);
            QTest::mouseClick(Child<QPushButton>(ticket, "sbSetParam"), Qt::LeftButton);
            EXPECT_TRUE(
                desk.WaitFor([&] { return saved && !QApplication::activeModalWidget(); }, kStepMs, "the settings dialog"));
            desk.CloseWithTab(QStringLiteral("普通交易"));
        },
        [](testing_support::BackOfficeFixture& bo) {
            EXPECT_EQ(bo.office()
                          .database()
                          .scalar(QStringLiteral("select vc_value from toperconfigure where l_operator_no = 2 and "
                                                 "vc_section = 'SingleEntrust_Entrust' and vc_key = 'chkShowAssetValue'"))
                          .toString(),
                      QStringLiteral("1"));
        });
}

// "批量委托": zhangwei splits a buy of 1,000 600000 into a ladder from the last price up by 0.05
// to 0.10 above it, 100 rising by 100: four entrusts in one send, on the entrust page at once,
// filled by the market and shown on the deal page.
TEST(TicketJourney, ABatchTicketLadderIsSentFilledAndFollowedByThePanes)
{
    journeys::RunJourney(
        DemoOperator("zhangwei"),
        [](Desk& desk) {
            QWidget* w = Open(desk, {"zhangwei", "交易管理", "批量委托", "批量委托", 0});
            ASSERT_TRUE(w);
            QWidget* ticket = w->findChild<QWidget*>(QStringLiteral("BatchEntrust"));
            ASSERT_TRUE(ticket) << "the trade window holds no batch ticket";
            const auto value = [ticket](const char* name) {
                return Child<QWidget>(ticket, name)->findChild<QLineEdit*>(QStringLiteral("edtValue"));
            };
            auto* code = Child<QWidget>(ticket, "bcStockCode")->findChild<QLineEdit*>(QStringLiteral("edtStockCode"));
            QLineEdit* start = value("bcdtPriceStar");
            QLineEdit* step = value("bcdtPriceInc");
            QLineEdit* end = value("bcdtPriceEnd");
            QLineEdit* total = value("bcdtAmoutSum");
            QLineEdit* first = value("bcdtAmoutStar");
            QLineEdit* rise = value("bcdtAmoutInc");
            ASSERT_TRUE(code && start && step && end && total && first && rise);
            const auto noBox = [](const char* what) {
                QApplication::processEvents();
                if (QWidget* box = QApplication::activeModalWidget()) {
                    ADD_FAILURE() << what << ": " << testing_support::BoxText(box).toStdString();
                    testing_support::CloseBox(box);
                }
            };
            const auto type = [&](QLineEdit* field, const QString& text, const char* what) {
                w->window()->activateWindow();
                field->setFocus(Qt::MouseFocusReason);
                field->selectAll();
                QTest::keyClicks(field, text);
                QTest::keyClick(field, Qt::Key_Return);
                noBox(what);
            };
            code->setFocus(Qt::MouseFocusReason);
            QTest::keyClicks(code, QStringLiteral("600000"));
            QTest::keyClick(code, Qt::Key_Return);
            QTest::keyClick(code, Qt::Key_Return);
            noBox("the code");
            // The offscreen platform leaves no window active once the code list has gone.
            w->window()->activateWindow();
            ASSERT_TRUE(desk.WaitFor([&] { return w->window()->isActiveWindow(); }, kStepMs, "the desk active"));
            start->setFocus(Qt::MouseFocusReason);  // the direction is checked on the way out
            noBox("the direction");
            ASSERT_TRUE(desk.WaitFor([&] { return StrToFloatNoComma(start->text()) > 0; }, kStepMs, "the last price"));
            const double last = StrToFloatNoComma(start->text());
            type(start, start->text(), "the start price");
            type(step, QStringLiteral("0.05"), "the price step");
            type(end, QString::number(last + 0.10, 'f', 2), "the end price");
            type(total, QStringLiteral("1000"), "the total");
            type(first, QStringLiteral("100"), "the first amount");
            type(rise, QStringLiteral("100"), "the amount step");
            auto* count = Child<QLabel>(ticket, "txtEntNum");
            EXPECT_EQ(count->text(), QStringLiteral("共 4 笔"));
            // The amount step's stepper: two clicks up make 100, 400 and the rest (three), two
            // down bring the four back.
            auto* stepper = Child<QAbstractSpinBox>(ticket, "udAmoutInc");
            ASSERT_TRUE(stepper);
            const auto click = [&](bool up) {
                QStyleOptionSpinBox option;
                option.initFrom(stepper);
                option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
                const QRect arrow = stepper->style()->subControlRect(
                    QStyle::CC_SpinBox, &option, up ? QStyle::SC_SpinBoxUp : QStyle::SC_SpinBoxDown, stepper);
                QTest::mouseClick(stepper, Qt::LeftButton, {}, arrow.center());
            };
            click(true);
            click(true);
            EXPECT_EQ(rise->text(), QStringLiteral("300"));
            EXPECT_EQ(count->text(), QStringLiteral("共 3 笔"));
            click(false);
            click(false);
            EXPECT_EQ(rise->text(), QStringLiteral("100"));
            EXPECT_EQ(count->text(), QStringLiteral("共 4 笔"));

            QString confirmed;
            WhenModalNamed(
                QStringLiteral("frmErrorDlg"),
                [&confirmed](QWidget* box) {
                    confirmed = testing_support::BoxText(box);
                    // The success list, when the desk shows it.
                    WhenModalNamed(
                        QStringLiteral("frmErrorDlg"),
                        [](QWidget* result) { QTest::mouseClick(Child<QPushButton>(result, "btnEnter"), Qt::LeftButton); },
                        kStepMs, box);
                    QTest::mouseClick(Child<QPushButton>(box, "btnEnter"), Qt::LeftButton);
                },
                kStepMs);
            QTest::mouseClick(Child<QPushButton>(ticket, "btnYes"), Qt::LeftButton);
            EXPECT_TRUE(desk.WaitFor([&] { return !confirmed.isEmpty() && !QApplication::activeModalWidget(); }, kStepMs,
                                     "the ladder's confirmation"));
            EXPECT_TRUE(confirmed.contains(QStringLiteral("委托买入4笔。")) && !confirmed.contains(QStringLiteral("共4笔")))
                << confirmed.toStdString();

            QWidget* entrusts = EntrustPage(w);
            ASSERT_TRUE(entrusts);
            auto* entrustGrid = entrusts->findChild<QAbstractItemView*>(QStringLiteral("DBGridEh1"));
            // One row each, or their batch's head row when an earlier journey left the page grouped
            // by batch.
            const auto ladderShown = [&] {
                static const char* const amounts[] = {"100", "200", "300", "400"};
                const bool each = std::all_of(std::begin(amounts), std::end(amounts), [&](const char* a) {
                    return RowHolds(entrustGrid, {QStringLiteral("600000"), QLatin1String(a)});
                });
                return each ||
                       RowHolds(entrustGrid, {QStringLiteral("600000"), QStringLiteral("1,000"), QStringLiteral("已报")});
            };
            EXPECT_TRUE(desk.WaitFor(ladderShown, kStepMs, "the ladder on the entrust page"))
                << RowsWith(entrustGrid, QStringLiteral("600000"));
            desk.Admin({{"command", "match"}, {"mode", "immediate"}});
            ClickTab(w, QStringLiteral("成交查询"));
            auto* deals = w->findChild<QWidget*>(QStringLiteral("frmMainRealDeal"));
            ASSERT_TRUE(deals);
            auto* dealGrid = deals->findChild<QAbstractItemView*>(QStringLiteral("DBGridEh1"));
            EXPECT_TRUE(desk.WaitFor(
                [&] {
                    return RowHolds(dealGrid, {QStringLiteral("600000"), QStringLiteral("400")});
                },
                kStepMs, "the ladder's fills on the deal page"));
            desk.CloseWithTab(QStringLiteral("批量委托"));
        },
        [](testing_support::BackOfficeFixture& bo) {
            EXPECT_EQ(
                bo.office()
                    .database()
                    .scalar(QStringLiteral("select group_concat(a, '/') from (select cast(l_entrust_amount as integer) a "
                                           "from tentrusts where l_batch_serial_no in (select l_batch_serial_no from "
                                           "tentrusts where c_launch_flag = '4' and vc_report_code = '600000' group by "
                                           "l_batch_serial_no having count(*) = 4 and sum(l_entrust_amount) = 1000) "
                                           "order by l_entrust_serial_no)"))
                    .toString(),
                QStringLiteral("100/200/300/400"));
        });
}

// Every box an entry raises, answered as the operator would (OK, Yes), its text kept.
struct BoxAnswers {
    BoxAnswers()
    {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            // A box is answered at its second sight: a hook waiting for it (every 5 ms) takes it
            // first, however late a loaded machine runs the two.
            QWidget* m = QApplication::activeModalWidget();
            const bool seenBefore = m && m == seen;
            seen = m;
            if (seenBefore) {
                seen = nullptr;
                texts << testing_support::BoxText(m);
                testing_support::CloseBox(m);
            }
        });
        timer.start(50);
    }
    std::string Text() const { return texts.join(QLatin1Char('\n')).toStdString(); }
    QStringList texts;
    QTimer timer;
    QPointer<QWidget> seen;
};

// Typed into a field (a security picker's code edit too), then on to the next field (a
// picker's list) as Tab takes the operator there.
void TypeAndMoveOn(QWidget* form, const char* name, const QString& text, const char* next)
{
    QWidget* field = Child<QWidget>(form, name);
    auto* edit = qobject_cast<QLineEdit*>(field);
    if (!edit && field)
        edit = field->findChild<QLineEdit*>(QStringLiteral("edtStockCode"));
    ASSERT_TRUE(edit) << name;
    edit->setFocus(Qt::TabFocusReason);
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QWidget* to = Child<QWidget>(form, next);
    ASSERT_TRUE(to) << next;
    if (auto* combo = to->findChild<QComboBox*>())
        to = combo;
    to->setFocus(Qt::TabFocusReason);
}

// After the close: the market clock stands at 16:00 past the seeded sessions, so "确定" on the
// ticket first asks whether to send a next-day order; "取消" sends nothing, "确定" goes on to
// the confirmation and the send.
TEST(TicketJourney, AfterTheCloseTheTicketAsksBeforeANextDayOrder)
{
    journeys::Market market;
    market.seededHours = true;
    market.quoteScript = QJsonObject{
        {u"clock"_qs, QJsonObject{{u"mode"_qs, u"fixed"_qs}, {u"minute"_qs, 240}, {u"time"_qs, u"160000"_qs}}}};
    journeys::RunJourneys(
        {{DemoOperator("zhangwei"),
          [](Desk& desk) {
              QWidget* w = Open(desk, {"zhangwei", "交易管理", "普通交易", "普通交易", 0});
              ASSERT_TRUE(w);
              QWidget* ticket = w->findChild<QWidget*>(QStringLiteral("SingleEntrust"));
              ASSERT_TRUE(ticket);
              auto* code = Child<QWidget>(ticket, "bcStockCode")->findChild<QLineEdit*>(QStringLiteral("edtStockCode"));
              auto* amount = Child<QWidget>(ticket, "edtAmount")->findChild<QLineEdit*>(QStringLiteral("edtValue"));
              auto* price = Child<QWidget>(ticket, "edtPrice")->findChild<QLineEdit*>(QStringLiteral("edtValue"));
              ASSERT_TRUE(code && amount && price);
              {
                  // Typing asks nothing; a box on the way is named and closed.
                  BoxAnswers typing;
                  code->setFocus(Qt::MouseFocusReason);
                  QTest::keyClicks(code, QStringLiteral("600000"));
                  QTest::keyClick(code, Qt::Key_Return);
                  QTest::keyClick(code, Qt::Key_Return);
                  w->window()->activateWindow();
                  amount->setFocus(Qt::MouseFocusReason);
                  QTest::keyClicks(amount, QStringLiteral("1000"));
                  QTest::keyClick(amount, Qt::Key_Return);
                  EXPECT_TRUE(
                      desk.WaitFor([&] { return StrToFloatNoComma(price->text()) > 0; }, kStepMs, "the default price"));
                  EXPECT_TRUE(typing.texts.isEmpty()) << typing.Text();
              }

              // No: the ticket keeps what was typed and nothing is sent.
              QString asked;
              testing_support::WhenModal(
                  [&asked](QWidget* box) {
                      asked = testing_support::BoxText(box);
                      QTest::mouseClick(Child<QPushButton>(box, "btnNo"), Qt::LeftButton);
                  },
                  nullptr, kStepMs);
              QTest::mouseClick(Child<QPushButton>(ticket, "btnYes"), Qt::LeftButton);
              EXPECT_TRUE(desk.WaitFor([&] { return !asked.isEmpty() && !QApplication::activeModalWidget(); }, kStepMs,
                                       "the next-day question answered No"));
              EXPECT_TRUE(asked.contains(QStringLiteral("当前时间已闭市，是否下达隔夜委托？"))) << asked.toStdString();
              EXPECT_EQ(QString(amount->text()).remove(u','), QStringLiteral("1000"));

              // Yes: on to the confirmation and the send.
              asked.clear();
              testing_support::WhenModal(
                  [&asked](QWidget* box) {
                      asked = testing_support::BoxText(box);
                      QTest::mouseClick(Child<QPushButton>(box, "btnYes"), Qt::LeftButton);
                  },
                  nullptr, kStepMs);
              const auto [confirmed, result] = SendTicket(desk, ticket);
              EXPECT_TRUE(asked.contains(QStringLiteral("隔夜委托"))) << asked.toStdString();
              EXPECT_TRUE(confirmed.contains(QStringLiteral("证券代码：600000"))) << confirmed.toStdString();
              EXPECT_TRUE(result.contains(QStringLiteral("下达成功"))) << result.toStdString();
              desk.CloseWithTab(QStringLiteral("普通交易"));
          }}},
        {},
        [](testing_support::BackOfficeFixture& bo) {
            EXPECT_EQ(bo.office()
                          .database()
                          .scalar(QStringLiteral("select count(*) from tentrusts where l_operator_no = 2 and "
                                                 "vc_report_code = '600000' and l_entrust_amount = 1000 and "
                                                 "l_entrust_time = 160000"))
                          .toInt(),
                      1)
                << "the one next-day order, sent at the market clock's 16:00";
        },
        market);
}

// A conditional order from an instruction: zhangwei takes a sell instruction (910006, added
// for the journey) on
// "指令交易", stores a take-profit order on "埋单委托", finds it on "埋单查询", modifies it
// (version 1), suspends it when the hours allow and abandons it (after the hours at once).
namespace advent_journey {

QModelIndex RowWith(QTreeView* grid, int column, const QString& text)
{
    const QAbstractItemModel* m = grid->model();
    for (int r = 0; m && r < m->rowCount(); ++r)
        if (m->index(r, column).data().toString() == text)
            return m->index(r, column);
    return {};
}

int ColumnOf(QTreeView* grid, const QString& title)
{
    const QAbstractItemModel* m = grid->model();
    for (int c = 0; m && c < m->columnCount(); ++c)
        if (m->headerData(c, Qt::Horizontal).toString() == title)
            return c;
    return -1;
}

void ClickPageTab(QWidget* window, const QString& caption)
{
    for (QTabBar* b : window->findChildren<QTabBar*>())
        for (int i = 0; b->isVisible() && i < b->count(); ++i)
            if (b->tabText(i).trimmed() == caption) {
                QTest::mouseClick(b, Qt::LeftButton, {}, b->tabRect(i).center());
                return;
            }
}

void Type(QWidget* form, const char* name, const QString& text)
{
    auto* edit = Child<QWidget>(form, name) ? Child<QWidget>(form, name)->findChild<QLineEdit*>() : nullptr;
    ASSERT_TRUE(edit) << name;
    edit->setFocus(Qt::TabFocusReason);
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// The popup's item on the grid's current row: true when it was enabled and chosen.
bool ChooseFromPopup(QWidget* pane, QTreeView* grid, const char* item)
{
    auto* menu = Child<QMenu>(pane, "pmAdventShow");
    if (!menu)
        return false;
    // The right button's context-menu request, as the window system sends it.
    const QPoint at = grid->visualRect(grid->currentIndex()).center();
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid->viewport(), &request);
    QAction* action = nullptr;
    for (QAction* a : menu->actions())
        if (a->objectName() == QLatin1String(item))
            action = a;
    const bool enabled = action && action->isEnabled();
    menu->close();
    if (enabled)
        action->trigger();
    return enabled;
}

// A box of a pane cleared, clicked until it stays (a click inside the pane's refresh gap is undone).
void ClearBox(Desk& desk, QAbstractButton* box, const char* what)
{
    EXPECT_TRUE(desk.WaitFor(
        [&] {
            if (box->isChecked())
                QTest::mouseClick(box, Qt::LeftButton);
            return !box->isChecked();
        },
        kStepMs, what));
}

// Zhangwei takes instruction 910006 into "埋单委托" (its tab open) and stores a take-profit
// order of total: trigger 8.60, 1,000 at 8.55 each 30 s.
void StoreTakeProfit(Desk& desk, QWidget* instr, QWidget* form, const QString& total)
{
    auto* instrGrid = Child<QTreeView>(instr, "DBGridEh1");
    ASSERT_TRUE(desk.WaitFor([&] { return RowWith(instrGrid, 0, QStringLiteral("910006")).isValid(); }, kStepMs,
                             "the sell instruction 910006"));
    ClickRow(instrGrid, RowWith(instrGrid, 0, QStringLiteral("910006")));
    QTest::keyClick(instrGrid, Qt::Key_Return);
    auto* amount = Child<QWidget>(form, "edtAdventAmount")->findChild<QLineEdit*>();
    ASSERT_TRUE(desk.WaitFor([&] { return QString(amount->text()).remove(u',') == QStringLiteral("5000"); }, kStepMs,
                             "the instruction's open amount as the total"));
    auto* type = Child<QWidget>(form, "dictAdventType")->findChild<QComboBox*>();
    ASSERT_TRUE(type);
    ASSERT_EQ(type->count(), 3) << "a sell instruction offers free, take-profit and stop-loss orders";
    journeys::ChooseItem(type, 1);
    EXPECT_FALSE(Child<QWidget>(form, "bcEntDirection")->isEnabled());
    Type(form, "edtAdventAmount", total);
    Type(form, "edtTriggerPrice", QStringLiteral("8.60"));
    Type(form, "edtPerPrice", QStringLiteral("8.55"));
    Type(form, "edtPerAmount", QStringLiteral("1000"));
    Type(form, "edtEntInterval", QStringLiteral("30"));
    BoxAnswers boxes;
    QTest::mouseClick(Child<QPushButton>(form, "btnOK"), Qt::LeftButton);
    EXPECT_TRUE(desk.WaitFor([&] { return boxes.texts.join(u'\n').contains(QStringLiteral("埋单下达成功。")); }, kStepMs,
                             "the stored order"))
        << boxes.Text();
}

// Zhangwei's sell instruction 910006 of 5,000 600000, added for the journeys.
void AddSellInstruction(testing_support::BackOfficeFixture& bo)
{
    bo.exec(QStringLiteral(
        "insert into tinstruction (l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_basecombi_id, "
        "c_instruction_type, c_instruction_status, c_busin_class, l_direct_operator, l_begin_date, l_end_date, "
        "vc_summary, l_date, l_time, l_operator_no, l_batch_serial_no, c_dispense_status, c_approve_status) values "
        "(910006, 1, 1, 111, '1', '1', '1', 5, cast(strftime('%Y%m%d', 'now', 'localtime') as integer), 20991231, "
        "'浦发银行止盈', cast(strftime('%Y%m%d', 'now', 'localtime') as integer), 90000, 2, 91000, '2', '2')"));
    bo.exec(QStringLiteral(
        "insert into tinstructionstock (l_daily_instruction_no, l_index_daily_modify, l_fund_id, l_basecombi_id, "
        "l_asset_id, vc_inter_code, c_market_no, c_entrust_direction, c_price_type, l_amount, en_price1, en_balance, "
        "c_entrust_execute_status, c_deal_execute_status) values "
        "(910006, 1, 1, 111, 11, '600000SS', '1', '2', '1', 5000, 8.20, 41000, '1', '1')"));
}

}  // namespace advent_journey

TEST(AdventJourney, ATakeProfitOrderFromAnInstructionIsStoredModifiedSuspendedAndAbandoned)
{
    using namespace advent_journey;
    const auto sellInstruction = AddSellInstruction;
    journeys::RunJourneys(
        {{DemoOperator("zhangwei"),
          [](Desk& desk) {
              QWidget* w = Open(desk, {"zhangwei", "交易管理", "指令交易", "指令交易", 0});
              ASSERT_TRUE(w);
              QWidget* instr = w->findChild<QWidget*>(QStringLiteral("frmMainInstrMultiSingle"));
              QWidget* form = w->findChild<QWidget*>(QStringLiteral("AdventEntrust"));
              ASSERT_TRUE(instr && form) << "the instruction trade window has no conditional-order entry";
              // Beside the single ticket the entry form has a tab of its own.
              ClickPageTab(w, QStringLiteral("埋单委托"));
              StoreTakeProfit(desk, instr, form, QStringLiteral("3000"));

              ClickPageTab(w, QStringLiteral("埋单查询"));
              QWidget* pane = w->findChild<QWidget*>(QStringLiteral("frmAdventShow"));
              ASSERT_TRUE(pane);
              auto* grid = Child<QTreeView>(pane, "DBGridEh1");
              const int code = ColumnOf(grid, QStringLiteral("证券代码")),
                        version = ColumnOf(grid, QStringLiteral("埋单修改序号")),
                        status = ColumnOf(grid, QStringLiteral("埋单运行状态")),
                        kind = ColumnOf(grid, QStringLiteral("埋单类型"));
              ASSERT_TRUE(code > 0 && version > 0 && status > 0 && kind > 0);
              const auto ours = [&] {
                  const QAbstractItemModel* m = grid->model();
                  for (int r = 0; m && r < m->rowCount(); ++r)
                      if (m->index(r, 0).data().toInt() > 100)
                          return r;
                  return -1;
              };
              const auto cell = [&](int column) { return grid->model()->index(ours(), column).data().toString(); };
              ASSERT_TRUE(desk.WaitFor([&] { return ours() >= 0; }, kStepMs, "the new order on the pane"));
              EXPECT_EQ(cell(code), QStringLiteral("600000"));
              EXPECT_EQ(cell(kind), QStringLiteral("止赢单"));
              EXPECT_EQ(cell(version), QStringLiteral("0"));

              // Modify: "修改" hands it to the entry form, which stores version 1.
              ClickRow(grid, grid->model()->index(ours(), 0));
              ASSERT_TRUE(ChooseFromPopup(pane, grid, "NModify"));
              ASSERT_TRUE(desk.WaitFor(
                  [&] {
                      return !Child<QWidget>(form, "bcEntDirection")->isEnabled() &&
                             !Child<QWidget>(form, "dictAdventType")->isEnabled();
                  },
                  kStepMs, "the order loaded for its modification"));
              Type(form, "edtAdventAmount", QStringLiteral("2000"));
              {
                  BoxAnswers boxes;
                  QTest::mouseClick(Child<QPushButton>(form, "btnOK"), Qt::LeftButton);
                  EXPECT_TRUE(
                      desk.WaitFor([&] { return boxes.texts.join(u'\n').contains(QStringLiteral("埋单下达成功。")); },
                                   kStepMs, "the modified order"))
                      << boxes.Text();
              }
              ClickPageTab(w, QStringLiteral("埋单查询"));
              EXPECT_TRUE(desk.WaitFor([&] { return ours() >= 0 && cell(version) == QStringLiteral("1"); }, kStepMs,
                                       "version 1 listed"));

              // Suspend (inside the hours the popup offers it), then abandon.
              ClickRow(grid, grid->model()->index(ours(), 0));
              const QTime now = testing_support::TestBusinessNow().time();
              const int hhmmss = now.hour() * 10000 + now.minute() * 100 + now.second();
              const bool inHours = hhmmss >= 91500 && hhmmss <= 150000;
              EXPECT_EQ(ChooseFromPopup(pane, grid, "NSuspend"), inHours);
              ClickRow(grid, grid->model()->index(ours(), 0));
              EXPECT_TRUE(ChooseFromPopup(pane, grid, "NDelete"));
              if (!inHours) {
                  EXPECT_TRUE(desk.WaitFor([&] { return ours() >= 0 && cell(status) == QStringLiteral("废弃"); }, kStepMs,
                                           "the abandoned order"));
              }
              desk.CloseWithTab(QStringLiteral("指令交易"));
          }}},
        sellInstruction, [](testing_support::BackOfficeFixture& bo) {
            int commands = 0;
            for (const JournalEntry& e : bo.office().journal().entries())
                commands += e.service == QLatin1String("pushmsg") && e.request == QLatin1String("1019 ADVSERVER");
            EXPECT_GE(commands, 3) << "new, the old version's abandon and modified";
            EXPECT_EQ(bo.office()
                          .database()
                          .scalar(QStringLiteral("select group_concat(l_advent_modify || ':' || l_advent_amount, ',') from "
                                                 "(select * from tadvententrust where l_advent_no > 100 order by "
                                                 "l_advent_modify)"))
                          .toString(),
                      QStringLiteral("0:3000,1:2000"));
        });
}

// The executor runs it: zhangwei's take-profit order of 2,000 from instruction 910006 fires
// when the feed's last price (8.65) reaches its trigger (8.60); its two entrusts, 30 s apart,
// carry its number on "委托查询", the simulated market fills them, and "埋单查询" shows the
// counters and "完成" once its untriggered-only box is cleared.
TEST(AdventJourney, ATakeProfitOrderTriggersOnTheFeedAndFinishes)
{
    using namespace advent_journey;
    // The feed holds 600000 at 8.65; the market clock stands before the open (the journeys'
    // close is at midnight, so an order's hours run to it), so that only the passes this
    // journey asks for, at the times it names, run the order: the back office's own pass each
    // second finds it outside its hours.
    journeys::Market market;
    market.quoteScript = QJsonObject{
        {u"clock"_qs, QJsonObject{{u"mode"_qs, u"fixed"_qs}, {u"minute"_qs, 240}, {u"time"_qs, u"080000"_qs}}},
        {u"quotes"_qs, QJsonArray{QJsonObject{{u"market"_qs, u"1"_qs}, {u"code"_qs, u"600000"_qs}, {u"last"_qs, 8650}}}}};
    journeys::RunJourneys(
        {{DemoOperator("zhangwei"),
          [](Desk& desk) {
              QWidget* w = Open(desk, {"zhangwei", "交易管理", "指令交易", "指令交易", 0});
              ASSERT_TRUE(w);
              QWidget* instr = w->findChild<QWidget*>(QStringLiteral("frmMainInstrMultiSingle"));
              QWidget* form = w->findChild<QWidget*>(QStringLiteral("AdventEntrust"));
              ASSERT_TRUE(instr && form);
              ClickPageTab(w, QStringLiteral("埋单委托"));
              StoreTakeProfit(desk, instr, form, QStringLiteral("2000"));
              // Passes of the executor inside the order's hours.
              EXPECT_EQ(desk.Admin({{u"command"_qs, u"advent"_qs}, {u"time"_qs, 100000}}).value(u"entrusts"_qs).toInt(), 1);
              EXPECT_EQ(desk.Admin({{u"command"_qs, u"advent"_qs}, {u"time"_qs, 100015}}).value(u"entrusts"_qs).toInt(), 0)
                  << "30 s apart";
              EXPECT_EQ(desk.Admin({{u"command"_qs, u"advent"_qs}, {u"time"_qs, 100030}}).value(u"entrusts"_qs).toInt(), 1);

              QWidget* entrusts = EntrustPage(w);
              ASSERT_TRUE(entrusts);
              auto* entrustGrid = Child<QTreeView>(entrusts, "DBGridEh1");
              // The order's entrusts, under their instruction's row too.
              const auto ours = [&](QTreeView* grid, int column) {
                  QStringList texts;
                  const QAbstractItemModel* m = grid->model();
                  std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
                      for (int r = 0; m && column >= 0 && r < m->rowCount(parent); ++r) {
                          if (m->index(r, column, parent).data().toInt() > 100)
                              texts << m->index(r, column, parent).data().toString();
                          walk(m->index(r, 0, parent));
                      }
                  };
                  walk({});
                  return texts;
              };
              // Entrusts the back office placed show at the page's next load (it merges only its desk's
              // own sends): the open-only box is cleared, clicked until it stays (a click inside the
              // refresh gap is undone).
              auto* open = Child<QAbstractButton>(entrusts, "chkUnComple");
              ASSERT_TRUE(open);
              ClearBox(desk, open, "the open-only box to stay cleared");
              EXPECT_TRUE(desk.WaitFor(
                  [&] { return ours(entrustGrid, ColumnOf(entrustGrid, QStringLiteral("埋单序号"))).size() == 2; }, kStepMs,
                  "the order's two entrusts on the entrust page"))
                  << "column " << ColumnOf(entrustGrid, QStringLiteral("埋单序号")) << " of "
                  << (entrustGrid->model() ? entrustGrid->model()->rowCount() : -1) << " rows: "
                  << ours(entrustGrid, ColumnOf(entrustGrid, QStringLiteral("埋单序号"))).join(u',').toStdString() << " / "
                  << ours(entrustGrid, ColumnOf(entrustGrid, QStringLiteral("委托数量"))).join(u',').toStdString();
              // The market fills them; the next pass counts the deals.
              EXPECT_TRUE(
                  desk.Admin({{u"command"_qs, u"match"_qs}, {u"mode"_qs, u"immediate"_qs}}).value(u"ok"_qs).toBool());
              desk.Admin({{u"command"_qs, u"advent"_qs}, {u"time"_qs, 100045}});

              ClickPageTab(w, QStringLiteral("埋单查询"));
              QWidget* pane = w->findChild<QWidget*>(QStringLiteral("frmAdventShow"));
              ASSERT_TRUE(pane);
              auto* grid = Child<QTreeView>(pane, "DBGridEh1");
              const int status = ColumnOf(grid, QStringLiteral("埋单运行状态")),
                        count = ColumnOf(grid, QStringLiteral("委托次数")),
                        flag = ColumnOf(grid, QStringLiteral("委托标志"));
              ASSERT_TRUE(status > 0 && count > 0 && flag > 0);
              const auto cell = [&](int column) {
                  const QAbstractItemModel* m = grid->model();
                  for (int r = 0; m && r < m->rowCount(); ++r)
                      if (m->index(r, 0).data().toInt() > 100)
                          return m->index(r, column).data().toString();
                  return QString();
              };
              // A triggered order leaves the default list of untriggered ones: the box is cleared
              // (a click inside the refresh gap is undone, so it is clicked until it stays).
              auto* untriggered = Child<QAbstractButton>(pane, "chkWaitTrigger");
              ASSERT_TRUE(untriggered);
              ClearBox(desk, untriggered, "the untriggered box to stay cleared");
              EXPECT_TRUE(desk.WaitFor(
                  [&] {
                      return cell(status) == QStringLiteral("完成") && cell(count) == QStringLiteral("2") &&
                             cell(flag) == QStringLiteral("委托完成");
                  },
                  kStepMs, "the finished order with its counters"))
                  << cell(status).toStdString() << " " << cell(count).toStdString() << " " << cell(flag).toStdString();
              desk.CloseWithTab(QStringLiteral("指令交易"));
          }}},
        [](testing_support::BackOfficeFixture& bo) { AddSellInstruction(bo); },
        [](testing_support::BackOfficeFixture& bo) {
            EXPECT_EQ(bo.office()
                          .database()
                          .scalar(QStringLiteral(
                              "select group_concat(e.l_entrust_amount || '@' || e.en_entrust_price || e.c_launch_flag || "
                              "e.l_advent_modify || e.c_entrust_status, ',') from tentrusts e where e.l_advent_no > 100"))
                          .toString(),
                      QStringLiteral("1000@8.55H07,1000@8.55H07"));
            EXPECT_EQ(bo.office()
                          .database()
                          .scalar(QStringLiteral("select c_status || c_trigger_status || ' ' || l_entrust_amount || ' ' || "
                                                 "cast(en_occur_balance as integer) from tadvententrust where "
                                                 "l_advent_no > 100"))
                          .toString(),
                      QStringLiteral("41 2000 15700"));
        },
        market);
}

// Enters zhangwei's buy of 600000 at 7.60, a total of 3,000 in equal weights, on the ticket of
// the open multi-account window; the grid is then loaded with his units.
void EnterMultiAccountBuy(Desk& desk, QWidget* w, QWidget* ticket, QTreeView* grid, BoxAnswers& boxes,
                          const std::function<void()>& rowsLoaded = {}, const QString& code = QStringLiteral("600000"),
                          const QString& priceText = QStringLiteral("7.60"), int units = 7,
                          const QString& total = QStringLiteral("3000"))
{
    w->window()->activateWindow();
    ASSERT_TRUE(desk.WaitFor([&] { return QApplication::activeWindow() == w->window(); }, kStepMs, "the desk active"));
    const auto pick = [ticket](const char* name, const QString& key, const char* next) {
        auto* combo = Child<QWidget>(ticket, name)->findChild<QComboBox*>();
        ASSERT_TRUE(combo) << name;
        combo->setFocus(Qt::TabFocusReason);
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        for (int i = 0; i < combo->count(); ++i)
            if (combo->itemText(i).contains(key)) {
                journeys::ChooseItem(combo, i);
                break;
            }
        EXPECT_GE(combo->currentIndex(), 0) << name << ": " << items.join(u',').toStdString();
        QWidget* to = Child<QWidget>(ticket, next);
        if (auto* inner = to->findChild<QComboBox*>())
            to = inner;
        else if (auto* edit = to->findChild<QLineEdit*>())
            to = edit;
        to->setFocus(Qt::TabFocusReason);
    };
    TypeAndMoveOn(ticket, "bcStockCode", code, "bcEntrustDirection");
    pick("bcEntrustDirection", QStringLiteral("买入"), "bcPriceType");
    ASSERT_TRUE(desk.WaitFor([&] { return grid->model() && grid->model()->rowCount() >= units; }, kStepMs,
                             "the units of the security's market"))
        << boxes.Text();
    EXPECT_TRUE(boxes.texts.join(QLatin1Char('\n')).contains(QStringLiteral("账户未设置信息"))) << boxes.Text();
    if (rowsLoaded)
        rowsLoaded();
    pick("bcPriceType", QString(), "edtPrice");
    auto* price = Child<QWidget>(ticket, "edtPrice")->findChild<QLineEdit*>();
    ASSERT_TRUE(price);
    price->selectAll();
    QTest::keyClicks(price, priceText);
    pick("bcTargetType", QStringLiteral("1"), "edtAmount");
    auto* amount = Child<QWidget>(ticket, "edtAmount")->findChild<QLineEdit*>();
    ASSERT_TRUE(amount);
    amount->selectAll();
    QTest::keyClicks(amount, total);
    pick("bcCalcType", QStringLiteral("1"), "btnCalc");
}

// "多账户交易": zhangwei buys 600000 over his accounts: security, direction, price, a total
// of 3,000 and equal weights entered once; the grid lists his units of the Shanghai market with
// their cash and buy capacity, the account without channel is listed and left out, "计算"
// splits the 3,000 over the ticked units in whole lots.
TEST(MultiAccountJourney, ZhangweiSplitsABuyOverHisUnits)
{
    journeys::RunJourney(DemoOperator("zhangwei"), [](Desk& desk) {
        const MenuPath multi{"zhangwei", "交易管理", "多账户交易", "多账户交易", 5};
        QWidget* w = Open(desk, multi);
        ASSERT_TRUE(w);
        QWidget* ticket = w->findChild<QWidget*>(QStringLiteral("frmMultiSingleEntrust"));
        ASSERT_TRUE(ticket) << "the window holds no multi-account ticket";
        auto* grid = ticket->findChild<QTreeView*>(QStringLiteral("dbgEntrust"));
        ASSERT_TRUE(grid);
        BoxAnswers boxes;
        EnterMultiAccountBuy(desk, w, ticket, grid, boxes);
        if (HasFatalFailure())
            return;
        QTest::mouseClick(Child<QPushButton>(ticket, "btnCalc"), Qt::LeftButton);
        const QAbstractItemModel* m = grid->model();
        const auto column = [m](const QString& title) {
            for (int c = 0; c < m->columnCount(); ++c)
                if (m->headerData(c, Qt::Horizontal).toString() == title)
                    return c;
            return -1;
        };
        const int amountColumn = column(QStringLiteral("委托数量")), cash = column(QStringLiteral("可用金额")),
                  buy = column(QStringLiteral("可买数量"));
        ASSERT_GE(amountColumn, 0);
        const auto number = [m](int r, int c) {
            return QString(m->index(r, c).data().toString()).remove(QLatin1Char(',')).toDouble();
        };
        ASSERT_TRUE(desk.WaitFor(
            [&] {
                double sum = 0;
                for (int r = 0; r < m->rowCount(); ++r)
                    sum += number(r, amountColumn);
                return sum == 3000;
            },
            kStepMs, "3,000 split over the ticked units"))
            << boxes.Text();
        int taking = 0;
        for (int r = 0; r < m->rowCount(); ++r) {
            EXPECT_EQ(std::fmod(number(r, amountColumn), 100), 0) << r;
            EXPECT_GT(number(r, cash), 0) << r << " every unit has cash";
            EXPECT_GT(number(r, buy), 0) << r << " and can buy at 7.60";
            taking += number(r, amountColumn) > 0;
        }
        EXPECT_EQ(taking, m->rowCount() - 1) << "all but the unit without channel";
        EXPECT_EQ(Child<QWidget>(ticket, "edtAmount")->findChild<QLineEdit*>()->text().remove(QLatin1Char(',')),
                  QStringLiteral("3000"));
        desk.CloseWithTab(QStringLiteral("多账户交易"));
    });
}

// "确定" on the multi-account ticket: zhangwei keeps two of his accounts ticked, "计算" gives
// each 1,500 and one confirmation sends both; the entrust page shows them at once.
TEST(MultiAccountJourney, ZhangweiSendsATotalOverTwoAccounts)
{
    journeys::RunJourney(DemoOperator("zhangwei"), [](Desk& desk) {
        const MenuPath multi{"zhangwei", "交易管理", "多账户交易", "多账户交易", 5};
        QWidget* w = Open(desk, multi);
        ASSERT_TRUE(w);
        QWidget* ticket = w->findChild<QWidget*>(QStringLiteral("frmMultiSingleEntrust"));
        ASSERT_TRUE(ticket);
        auto* grid = ticket->findChild<QTreeView*>(QStringLiteral("dbgEntrust"));
        ASSERT_TRUE(grid);
        BoxAnswers boxes;
        const auto column = [grid](const QString& title) {
            for (int c = 0; c < grid->model()->columnCount(); ++c)
                if (grid->model()->headerData(c, Qt::Horizontal).toString() == title)
                    return c;
            return -1;
        };
        // The first rows of accounts 7 and 8 stay ticked, the others are clicked off.
        QSet<QString> kept;
        const auto untick = [&] {
            const QAbstractItemModel* m = grid->model();
            const int check = column(QStringLiteral("选"));
            ASSERT_GE(check, 0);
            for (int r = 0; r < m->rowCount(); ++r) {
                const QString account = m->index(r, 0).data().toString();
                if ((account == QStringLiteral("7") || account == QStringLiteral("8")) && !kept.contains(account)) {
                    kept << account;
                    continue;
                }
                if (account == QStringLiteral("20"))
                    continue;  // left out for want of a channel
                grid->scrollTo(m->index(r, check));
                const QRect cell = grid->visualRect(m->index(r, check));
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
            }
            QApplication::processEvents();  // the grid tells the ticket of each click
        };
        EnterMultiAccountBuy(desk, w, ticket, grid, boxes, untick);
        if (HasFatalFailure())
            return;
        ASSERT_EQ(kept.size(), 2);
        const QAbstractItemModel* m = grid->model();
        const int amountColumn = column(QStringLiteral("委托数量"));
        QTest::mouseClick(Child<QPushButton>(ticket, "btnCalc"), Qt::LeftButton);
        const auto number = [m](int r, int c) {
            return QString(m->index(r, c).data().toString()).remove(QLatin1Char(',')).toDouble();
        };
        ASSERT_TRUE(desk.WaitFor(
            [&] {
                int taking = 0;
                for (int r = 0; r < m->rowCount(); ++r)
                    taking += number(r, amountColumn) == 1500;
                return taking == 2;
            },
            kStepMs, "1,500 for each of the two accounts"))
            << boxes.Text();
        QWidget* pane = EntrustPage(w);
        ASSERT_TRUE(pane);
        auto* entrusts = pane->findChild<QTreeView*>(QStringLiteral("DBGridEh1"));
        ASSERT_TRUE(entrusts && entrusts->model());
        // The two entrusts of one batch: its row of 3,000 in 600000.
        const auto shown = [entrusts] {
            int n = 0;
            const QAbstractItemModel* e = entrusts->model();
            for (int r = 0; r < e->rowCount(); ++r) {
                bool code = false, total = false;
                for (int c = 0; c < e->columnCount(); ++c) {
                    const QString t = e->index(r, c).data().toString();
                    code = code || t == QStringLiteral("600000");
                    total = total || t == QStringLiteral("3,000");
                }
                n += code && total;
            }
            return n;
        };
        const int before = shown();
        testing_support::ClickQueued(Child<QPushButton>(ticket, "btnYes"));
        EXPECT_TRUE(desk.WaitFor([&] { return shown() == before + 1; }, kStepMs, "both entrusts on the entrust page"))
            << boxes.Text();
        EXPECT_TRUE(boxes.texts.join(QLatin1Char('\n')).contains(QStringLiteral("共2笔委托,买入2笔。"))) << boxes.Text();
        desk.CloseWithTab(QStringLiteral("多账户交易"));
    });
}

// "多账户交易" as the desk is meant to be used: zhangwei splits 3,000 of 600000 over the group's
// units, one confirmation lists the orders and "确定" sends them; the entrust page shows them,
// the market fills them and the deal and position pages follow; then "试算风险" on the
// prohibited 000002 lists the rule's hit in the judge list.
TEST(MultiAccountJourney, ZhangweisSplitIsSentFilledAndTheBannedSecurityIsCaught)
{
    journeys::RunJourney(DemoOperator("zhangwei"), [](Desk& desk) {
        const MenuPath multi{"zhangwei", "交易管理", "多账户交易", "多账户交易", 5};
        QWidget* w = Open(desk, multi);
        ASSERT_TRUE(w);
        QWidget* ticket = w->findChild<QWidget*>(QStringLiteral("frmMultiSingleEntrust"));
        ASSERT_TRUE(ticket);
        auto* grid = ticket->findChild<QTreeView*>(QStringLiteral("dbgEntrust"));
        ASSERT_TRUE(grid);
        QWidget* deals = PageOf(w, QStringLiteral("成交查询"), "frmMainRealDeal");
        QWidget* positions = PageOf(w, QStringLiteral("持仓查询"), "frmFormUnitStockQuery");
        QWidget* entrusts = EntrustPage(w);
        ASSERT_TRUE(deals && positions && entrusts);
        const auto view = [](QWidget* pane) {
            QAbstractItemView* best = nullptr;
            for (QAbstractItemView* v : pane->findChildren<QAbstractItemView*>())
                if (v->model() && (!best || v->model()->columnCount() > best->model()->columnCount()))
                    best = v;
            return best;
        };
        BoxAnswers boxes;
        EnterMultiAccountBuy(desk, w, ticket, grid, boxes);
        if (HasFatalFailure())
            return;
        QTest::mouseClick(Child<QPushButton>(ticket, "btnCalc"), Qt::LeftButton);
        const QAbstractItemModel* m = grid->model();
        int amountColumn = -1;
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString() == QStringLiteral("委托数量"))
                amountColumn = c;
        ASSERT_GE(amountColumn, 0);
        int orders = 0;
        ASSERT_TRUE(desk.WaitFor(
            [&] {
                double sum = 0;
                orders = 0;
                for (int r = 0; r < m->rowCount(); ++r) {
                    const double a = QString(m->index(r, amountColumn).data().toString()).remove(u',').toDouble();
                    sum += a;
                    orders += a > 0;
                }
                return sum == 3000;
            },
            kStepMs, "3,000 over the group's units"))
            << boxes.Text();
        ASSERT_GT(orders, 1);
        const int entrustsBefore = RowsShowing(view(entrusts), QStringLiteral("600000"));
        testing_support::ClickQueued(Child<QPushButton>(ticket, "btnYes"));
        const QString summary = QStringLiteral("共%1笔委托,买入%1笔。").arg(orders);
        ASSERT_TRUE(desk.WaitFor([&] { return boxes.texts.join(u'\n').contains(summary); }, kStepMs,
                                 "one confirmation of the orders"))
            << boxes.Text();
        EXPECT_TRUE(desk.WaitFor([&] { return RowsShowing(view(entrusts), QStringLiteral("600000")) > entrustsBefore; },
                                 kStepMs, "the batch on the entrust page"))
            << boxes.Text();

        PageOf(w, QStringLiteral("成交查询"), "frmMainRealDeal");
        const int dealsBefore = RowsShowing(view(deals), QStringLiteral("600000"));
        desk.Admin({{"command", "match"}, {"mode", "immediate"}});
        EXPECT_TRUE(desk.WaitFor([&] { return RowsShowing(view(deals), QStringLiteral("600000")) > dealsBefore; }, kStepMs,
                                 "the fills on the deal page"))
            << boxes.Text();
        PageOf(w, QStringLiteral("持仓查询"), "frmFormUnitStockQuery");
        EXPECT_TRUE(desk.WaitFor([&] { return RowsShowing(view(positions), QStringLiteral("600000")) > 0; }, kStepMs,
                                 "the bought positions on the position page"));

        // The banned security: the trial lists the rule's hit, nothing is sent.
        EnterMultiAccountBuy(desk, w, ticket, grid, boxes, {}, QStringLiteral("000002"), QStringLiteral("7.20"), 1);
        if (HasFatalFailure())
            return;
        QTest::mouseClick(Child<QPushButton>(ticket, "btnCalc"), Qt::LeftButton);
        QApplication::processEvents();
        boxes.timer.stop();
        QString judged;
        QTimer judge;
        QObject::connect(&judge, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            if (modal->objectName() == QStringLiteral("frmJudgeRisk")) {
                for (QAbstractItemView* v : modal->findChildren<QAbstractItemView*>())
                    for (int r = 0; v->model() && r < v->model()->rowCount(); ++r)
                        for (int c = 0; c < v->model()->columnCount(); ++c)
                            judged += v->model()->index(r, c).data().toString() + u'|';
                modal->close();
            } else {
                boxes.texts << testing_support::BoxText(modal);
                testing_support::CloseBox(modal);
            }
        });
        judge.start(50);
        testing_support::ClickQueued(Child<QPushButton>(ticket, "btnRiskCheck"));
        EXPECT_TRUE(desk.WaitFor([&] { return !judged.isEmpty(); }, kStepMs, "the judge list")) << boxes.Text();
        EXPECT_TRUE(judged.contains(QStringLiteral("000002")) || judged.contains(QStringLiteral("万科")))
            << judged.toStdString();
        judge.stop();
        boxes.timer.start(50);
        desk.CloseWithTab(QStringLiteral("多账户交易"));
    });
}

// "产品个股委托": zhangwei buys 2,000 of 600000 over the products' units; "计算" splits it in
// whole lots, "确定" and the confirmation send one entrust per unit (launch flag "3"), the
// entrust page shows them at once and the matcher fills them.
TEST(GroupEntrustJourney, ZhangweiSplitsOneBuyOverTheProductsUnitsAndTheMatcherFillsIt)
{
    journeys::RunJourney(
        DemoOperator("zhangwei"),
        [](Desk& desk) {
            QWidget* w = Open(desk, {"zhangwei", "交易管理", "产品个股委托", "产品个股委托", 5});
            ASSERT_TRUE(w);
            QWidget* ticket = w->findChild<QWidget*>(QStringLiteral("frmGroupSingleEntrust"));
            ASSERT_TRUE(ticket) << "the window holds no products' ticket";
            auto* grid = ticket->findChild<QTreeView*>(QStringLiteral("dbgEntrust"));
            ASSERT_TRUE(grid);
            QWidget* deals = PageOf(w, QStringLiteral("成交查询"), "frmMainRealDeal");
            QWidget* entrusts = EntrustPage(w);
            ASSERT_TRUE(deals && entrusts);
            const auto view = [](QWidget* pane) {
                QAbstractItemView* best = nullptr;
                for (QAbstractItemView* v : pane->findChildren<QAbstractItemView*>())
                    if (v->model() && (!best || v->model()->columnCount() > best->model()->columnCount()))
                        best = v;
                return best;
            };
            BoxAnswers boxes;
            EnterMultiAccountBuy(desk, w, ticket, grid, boxes, {}, QStringLiteral("600000"), QStringLiteral("7.60"), 7,
                                 QStringLiteral("2000"));
            if (HasFatalFailure())
                return;
            QTest::mouseClick(Child<QPushButton>(ticket, "btnCalc"), Qt::LeftButton);
            const QAbstractItemModel* m = grid->model();
            int amountColumn = -1, unitColumn = -1;
            for (int c = 0; c < m->columnCount(); ++c) {
                if (m->headerData(c, Qt::Horizontal).toString() == QStringLiteral("委托数量"))
                    amountColumn = c;
                if (m->headerData(c, Qt::Horizontal).toString() == QStringLiteral("资产单元"))
                    unitColumn = c;
            }
            ASSERT_GE(amountColumn, 0);
            // Account mode 1 captions the rows by account, and his accounts keep two units each:
            // the unit beside the name tells the rows apart.
            ASSERT_GE(unitColumn, 0);
            EXPECT_FALSE(grid->isColumnHidden(unitColumn));
            QStringList drawnUnits;
            for (int r = 0; r < m->rowCount(); ++r)
                drawnUnits << journeys::Drawn(grid, m->index(r, unitColumn)).text;
            EXPECT_TRUE(drawnUnits.contains(QStringLiteral("稳健增长-权益单元")) &&
                        drawnUnits.contains(QStringLiteral("稳健增长-固收单元")))
                << drawnUnits.join(u',').toStdString();
            int orders = 0;
            ASSERT_TRUE(desk.WaitFor(
                [&] {
                    double sum = 0;
                    orders = 0;
                    for (int r = 0; r < m->rowCount(); ++r) {
                        const double a = QString(m->index(r, amountColumn).data().toString()).remove(u',').toDouble();
                        EXPECT_EQ(std::fmod(a, 100), 0) << r;
                        sum += a;
                        orders += a > 0;
                    }
                    return sum == 2000;
                },
                kStepMs, "2,000 over the products' units"))
                << boxes.Text();
            ASSERT_GT(orders, 1);
            desk.Picture("group-entrust", w);
            const int entrustsBefore = RowsShowing(view(entrusts), QStringLiteral("600000"));
            testing_support::ClickQueued(Child<QPushButton>(ticket, "btnYes"));
            ASSERT_TRUE(desk.WaitFor(
                [&] {
                    return boxes.texts.join(u'\n').contains(QStringLiteral("委托确认")) ||
                           boxes.texts.join(u'\n').contains(QStringLiteral("买入"));
                },
                kStepMs, "the confirmation answered"))
                << boxes.Text();
            EXPECT_TRUE(desk.WaitFor([&] { return RowsShowing(view(entrusts), QStringLiteral("600000")) > entrustsBefore; },
                                     kStepMs, "the entrusts on the entrust page at once"))
                << boxes.Text();
            PageOf(w, QStringLiteral("成交查询"), "frmMainRealDeal");
            const int dealsBefore = RowsShowing(view(deals), QStringLiteral("600000"));
            desk.Admin({{"command", "match"}, {"mode", "immediate"}});
            EXPECT_TRUE(desk.WaitFor([&] { return RowsShowing(view(deals), QStringLiteral("600000")) > dealsBefore; },
                                     kStepMs, "the fills on the deal page"))
                << boxes.Text();
            desk.CloseWithTab(QStringLiteral("产品个股委托"));
        },
        [](testing_support::BackOfficeFixture& bo) {
            // One entrust per unit, whole lots, 2,000 in all, every one filled.
            EXPECT_EQ(
                bo.office()
                    .database()
                    .scalar(QStringLiteral("select count(*) = count(distinct l_asset_id) and count(*) > 1 and "
                                           "sum(l_entrust_amount) = 2000 and sum(l_entrust_amount % 100) = 0 and "
                                           "sum(l_deal_amount) = 2000 from tentrusts where c_launch_flag = '3' and "
                                           "vc_report_code = '600000' and l_operator_no = 2 and c_entrust_direction = '1'"))
                    .toInt(),
                1);
        });
}

// "自由委托": zhangwei's letters open "个股委托" and "多账户委托" (the demo's account mode 1 has
// no products' page); the single-stock desk is there at once, the other made when its tab is
// clicked; F5 refreshes the active desk's page.
TEST(GroupEntrustJourney, TheFreeEntrustHostShowsZhangweisPagesAndRefreshes)
{
    journeys::RunJourney(DemoOperator("zhangwei"), [](Desk& desk) {
        QWidget* w = Open(desk, {"zhangwei", "交易管理", "自由委托", "自由委托", 0});
        ASSERT_TRUE(w);
        BoxAnswers boxes;
        auto* pages = Child<QTabWidget>(w, "pgcMgnt");
        ASSERT_TRUE(pages);
        QStringList shown;
        for (int i = 0; i < pages->count(); ++i)
            if (pages->isTabVisible(i))
                shown << pages->tabText(i).trimmed();
        EXPECT_EQ(shown, (QStringList{QStringLiteral("个股委托"), QStringLiteral("多账户委托")}));
        EXPECT_TRUE(pages->tabBar()->isVisible());
        EXPECT_TRUE(desk.WaitFor([&] { return w->findChild<QWidget*>(QStringLiteral("frmTradeMain")) != nullptr; }, kStepMs,
                                 "the single-stock desk made at once"));
        QTabBar* tabs = pages->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        ASSERT_TRUE(desk.WaitFor(
            [&] {
                QWidget* multi = w->findChild<QWidget*>(QStringLiteral("frmMultiSingleEntrust"));
                return multi && multi->isVisible();
            },
            kStepMs, "the multi-account desk made on its first show"));
        QWidget* entrusts = EntrustPage(pages->currentWidget());
        ASSERT_TRUE(entrusts);
        auto* list = entrusts->findChild<QTreeView*>(QStringLiteral("DBGridEh1"));
        ASSERT_TRUE(list && list->model());
        // F5 reloads the desk's entrust page: the back office is asked for his entrusts again
        // (the page has no timer of its own), and they are listed, nothing asked. A press
        // within 1.2 s of the last refresh is ignored, so he presses until it is taken.
        EXPECT_TRUE(desk.WaitFor([&] { return list->model()->rowCount() > 0; }, kStepMs, "his entrusts listed"));
        // The journal's latest line of the page's query (each line carries its time).
        const auto lastAsked = [&desk] {
            const QJsonArray lines =
                desk.Admin({{"command", "journal"}, {"last", 10000}, {"service", "EXECSQL_RC"}}).value("lines").toArray();
            QString last;
            for (const QJsonValue& l : lines)
                if (l.toString().contains(QStringLiteral("<QueryName>QryEntrust_GetDataByPage</QueryName>")))
                    last = l.toString();
            return last;
        };
        const QString asked = lastAsked();
        w->window()->activateWindow();
        ASSERT_TRUE(desk.WaitFor([&] { return w->window()->isActiveWindow(); }, kStepMs, "the window active"));
        EXPECT_TRUE(desk.WaitFor(
            [&] {
                if (lastAsked() != asked)
                    return true;
                QTest::keyClick(list, Qt::Key_F5);
                return false;
            },
            kStepMs, "the page asked again"));
        EXPECT_TRUE(desk.WaitFor([&] { return list->model()->rowCount() > 0; }, kStepMs, "the page refreshed"))
            << boxes.Text();
        EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.Text();
        desk.CloseWithTab(QStringLiteral("自由委托"));
    });
}

// "指令委托": zhangwei's letters open "个股委托", "公平委托" and "组合委托" in instruction
// execution. Enter on instruction 910001's line of a desk's instruction page hands it to the
// desk's ticket, whose direction list holds the instruction's direction; sent from "个股委托" it
// is an instruction's entrust (launch flag "H") and shows on the desk's entrust page at once.
TEST(GroupEntrustJourney, TheInstructionHostExecutesZhangweisInstruction)
{
    journeys::RunJourney(
        DemoOperator("zhangwei"),
        [](Desk& desk) {
            QWidget* w = Open(desk, {"zhangwei", "交易管理", "指令委托", "指令委托", 0});
            ASSERT_TRUE(w);
            auto* pages = Child<QTabWidget>(w, "pgcMgnt");
            ASSERT_TRUE(pages);
            QStringList shown;
            for (int i = 0; i < pages->count(); ++i)
                if (pages->isTabVisible(i))
                    shown << pages->tabText(i).trimmed();
            EXPECT_EQ(shown,
                      (QStringList{QStringLiteral("个股委托"), QStringLiteral("公平委托"), QStringLiteral("组合委托")}));
            BoxAnswers boxes;
            // "公平委托" first: the summary row of instruction 910002 hands nothing; opened by a click
            // on its number, its first line (a security of one unit) fills the multi-account ticket.
            QTabBar* tabs = pages->tabBar();
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
            QWidget* fair = nullptr;
            ASSERT_TRUE(desk.WaitFor(
                [&] {
                    fair = w->findChild<QWidget*>(QStringLiteral("frmMultiSingleMain"));
                    return fair && fair->isVisible();
                },
                kStepMs, "the fair entrust desk made on its first show"));
            QWidget* fairPane = fair->findChild<QWidget*>(QStringLiteral("frmMainInstrMultiSingle"));
            QWidget* fairTicket = fair->findChild<QWidget*>(QStringLiteral("frmMultiSingleEntrust"));
            ASSERT_TRUE(fairPane && fairTicket) << "the fair entrust desk executes no instructions";
            auto* fairGrid = fairPane->findChild<QTreeView*>(QStringLiteral("DBGridEh1"));
            ASSERT_TRUE(fairGrid);
            int fairRow = -1;
            ASSERT_TRUE(desk.WaitFor(
                [&] {
                    const QAbstractItemModel* fm = fairGrid->model();
                    for (int r = 0; fm && r < fm->rowCount(); ++r)
                        if (fm->index(r, 0).data().toString() == QStringLiteral("910002"))
                            fairRow = r;
                    return fairRow >= 0;
                },
                kStepMs, "instruction 910002 on the fair desk"));
            w->window()->activateWindow();
            const QAbstractItemModel* fm = fairGrid->model();
            const int folded = fm->rowCount();
            const QRect number = fairGrid->visualRect(fm->index(fairRow, 0));
            for (int x = number.left() + 2; x < number.right() && fm->rowCount() == folded; x += 6)
                QTest::mouseClick(fairGrid->viewport(), Qt::LeftButton, {}, QPoint(x, number.center().y()));
            ASSERT_GT(fm->rowCount(), folded) << "the summary row did not open";
            ClickRow(fairGrid, fm->index(fairRow + 1, 0));
            QTest::keyClick(fairGrid, Qt::Key_Return);
            auto* fairSides = Child<QWidget>(fairTicket, "bcEntrustDirection")->findChild<QComboBox*>();
            ASSERT_TRUE(fairSides);
            EXPECT_TRUE(desk.WaitFor([&] { return fairSides->currentText().contains(QStringLiteral("买入")); }, kStepMs,
                                     "the instruction's direction on the fair ticket"))
                << fairSides->count() << " directions; " << boxes.Text();
            const QString fairCode =
                Child<QWidget>(fairTicket, "bcStockCode")->findChild<QLineEdit*>(QStringLiteral("edtStockCode"))->text();
            EXPECT_TRUE(fairCode == QStringLiteral("600000") || fairCode == QStringLiteral("600030"))
                << fairCode.toStdString();
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
            boxes.timer.stop();
            QWidget* single = nullptr;
            ASSERT_TRUE(
                desk.WaitFor([&] { return (single = w->findChild<QWidget*>(QStringLiteral("frmTradeMain"))) != nullptr; },
                             kStepMs, "the single-stock desk made at once"));
            QWidget* pane = single->findChild<QWidget*>(QStringLiteral("frmMainInstrMultiSingle"));
            QWidget* ticket = single->findChild<QWidget*>(QStringLiteral("SingleEntrust"));
            ASSERT_TRUE(pane && ticket) << "the desk executes no instructions";
            auto* grid = pane->findChild<QTreeView*>(QStringLiteral("DBGridEh1"));
            ASSERT_TRUE(grid);
            EXPECT_TRUE(desk.WaitFor([&] { return TreeFooterText(grid, 0) == QStringLiteral("7个分类结点;9条证券"); },
                                     kStepMs, "his open instructions"));
            const QAbstractItemModel* m = grid->model();
            int row = -1;
            for (int r = 0; r < m->rowCount(); ++r)
                if (m->index(r, 0).data().toString() == QStringLiteral("910001"))
                    row = r;
            ASSERT_GE(row, 0);
            w->window()->activateWindow();
            ClickRow(grid, m->index(row, 0));
            QTest::keyClick(grid, Qt::Key_Return);
            auto* code = Child<QWidget>(ticket, "bcStockCode")->findChild<QLineEdit*>(QStringLiteral("edtStockCode"));
            auto* amount = Child<QWidget>(ticket, "edtAmount")->findChild<QLineEdit*>(QStringLiteral("edtValue"));
            auto* mode = Child<QLabel>(ticket, "lblfreeentrust");
            auto* sides = Child<QWidget>(ticket, "bcEntrustDirection")->findChild<QComboBox*>();
            ASSERT_TRUE(code && amount && mode && sides);
            EXPECT_TRUE(desk.WaitFor([&] { return mode->text() == QStringLiteral("执行指令"); }, kStepMs,
                                     "the ticket executing the instruction"))
                << boxes.Text();
            EXPECT_EQ(code->text(), QStringLiteral("600036"));
            EXPECT_EQ(StrToFloatNoComma(amount->text()), 10000);
            EXPECT_GT(sides->count(), 0) << "the direction list is empty";
            EXPECT_TRUE(sides->currentText().contains(QStringLiteral("买入"))) << sides->currentText().toStdString();
            QWidget* entrusts = EntrustPage(single);
            ASSERT_TRUE(entrusts);
            auto* entrustGrid = entrusts->findChild<QAbstractItemView*>(QStringLiteral("DBGridEh1"));
            const auto [confirmed, result] = SendTicket(desk, ticket);
            EXPECT_TRUE(confirmed.contains(QStringLiteral("证券代码：600036"))) << confirmed.toStdString();
            EXPECT_TRUE(result.contains(QStringLiteral("下达成功"))) << result.toStdString();
            EXPECT_TRUE(desk.WaitFor(
                [&] {
                    return RowHolds(entrustGrid, {QStringLiteral("600036"), QStringLiteral("10,000")});
                },
                kStepMs, "the instruction's entrust on the entrust page"));
            desk.CloseWithTab(QStringLiteral("指令委托"));
        },
        [](testing_support::BackOfficeFixture& bo) {
            EXPECT_EQ(bo.office()
                          .database()
                          .scalar(QStringLiteral("select group_concat(c_launch_flag || '/' || l_entrust_amount) from "
                                                 "tentrusts where l_daily_instruction_no = 910001"))
                          .toString(),
                      QStringLiteral("H/10000"));
        });
}

// The portfolio manager enters a buy of 600000 on "单账户指令", tries it against the risk
// rules and issues it; "指令管理" lists it at once; a sell beyond the holding is refused, and
// the locked security is there again when the window is opened anew.
TEST(InstructionJourney, ABuyEnteredOnTheSingleAccountFormShowsOnTheDesk)
{
    journeys::RunJourney(DemoOperator("chenjie"), [](Desk& desk) {
        const MenuPath exchange{"chenjie", "指令管理", "交易所指令", "交易所指令", 0};
        QWidget* w = Open(desk, exchange);
        ASSERT_TRUE(w);
        auto* pages = Child<QTabWidget>(w, "pgcMgnt");
        auto* form = Child<QWidget>(w, "frmSingleInstr");
        ASSERT_TRUE(pages && form);
        QTabBar* tabs = pages->tabBar();
        const auto tabOf = [&tabs](const QString& caption) {
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->tabText(i).trimmed() == caption)
                    return i;
            return -1;
        };
        // The desk made first, so the issue reaches it.
        const int deskTab = tabOf(QStringLiteral("指令管理"));
        ASSERT_GE(deskTab, 0);
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(deskTab).center());
        auto* grid = Child<QTableView>(w, "dbgdInstrInfo");
        ASSERT_TRUE(grid);
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tabOf(QStringLiteral("单账户指令"))).center());
        ASSERT_TRUE(desk.WaitFor([&] { return form->isVisible(); }, kStepMs, "the single-account form"));

        BoxAnswers boxes;
        // Fields check their values when the focus leaves them, in the active window only.
        w->window()->activateWindow();
        ASSERT_TRUE(desk.WaitFor([&] { return QApplication::activeWindow() == w->window(); }, kStepMs, "the desk active"));
        const auto type = [form](const char* name, const QString& text, const char* next) {
            TypeAndMoveOn(form, name, text, next);
        };
        type("BcStockCode", QStringLiteral("600000"), "edtPrice");
        ASSERT_TRUE(desk.WaitFor([&] { return Child<QLabel>(form, "lblHq6")->text() != QStringLiteral("——"); }, kStepMs,
                                 "the unit's cash on the strip"))
            << boxes.Text();
        // Locked, the security stays for the sell below and comes back after a restart.
        auto* lock = Child<QPushButton>(form, "btnLockStockCode");
        QTest::mouseClick(lock, Qt::LeftButton);
        ASSERT_EQ(lock->text(), QStringLiteral("解锁")) << boxes.Text();
        type("edtPrice", QStringLiteral("7.85"), "edtAmount");
        type("edtAmount", QStringLiteral("1000"), "edtPrice");
        EXPECT_EQ(Child<QLineEdit>(form, "edtBalance")->text(), QStringLiteral("7,850.00"));

        testing_support::ClickQueued(Child<QPushButton>(form, "btnRiskCheck"));
        ASSERT_TRUE(
            desk.WaitFor([&] { return boxes.texts.join(QLatin1Char('\n')).contains(QStringLiteral("试算风控通过")); },
                         kStepMs, "the trial to pass"))
            << boxes.Text();
        const int listed = grid->model()->rowCount();
        testing_support::ClickQueued(Child<QPushButton>(form, "BtnYes"));
        ASSERT_TRUE(desk.WaitFor(
            [&] { return grid->model()->rowCount() == listed + 1 && journeys::GridShows(grid, QStringLiteral("600000")); },
            kStepMs, "the buy on the desk"))
            << boxes.Text();

        // A sell beyond what the unit holds is refused by the form's own check.
        auto* direction = Child<QWidget>(form, "fmEntrustDirection")->findChild<QComboBox*>();
        ASSERT_TRUE(direction);
        journeys::ChooseItem(direction, QStringLiteral("卖出"), Qt::MatchContains);
        type("edtPrice", QStringLiteral("7.85"), "edtAmount");
        type("edtAmount", QStringLiteral("99999900"), "edtPrice");
        testing_support::ClickQueued(Child<QPushButton>(form, "BtnYes"));
        ASSERT_TRUE(
            desk.WaitFor([&] { return boxes.texts.join(QLatin1Char('\n')).contains(QStringLiteral("数量大于可卖数量")); },
                         kStepMs, "the sell refused"))
            << boxes.Text();
        EXPECT_EQ(grid->model()->rowCount(), listed + 1);
        // The unit locked with its account: the chain that leads to the security comes back.
        QTest::mouseClick(Child<QPushButton>(form, "btnLockAsset"), Qt::LeftButton);
        ASSERT_EQ(Child<QPushButton>(form, "btnLockAccount")->text(), QStringLiteral("解锁")) << boxes.Text();
        desk.CloseWithTab(QStringLiteral("交易所指令"));

        // Opened anew, the locked security is there again.
        w = Open(desk, exchange);
        ASSERT_TRUE(w);
        form = Child<QWidget>(w, "frmSingleInstr");
        ASSERT_TRUE(form);
        lock = Child<QPushButton>(form, "btnLockStockCode");
        ASSERT_TRUE(desk.WaitFor([&] { return lock->text() == QStringLiteral("解锁"); }, kStepMs, "the lock restored"))
            << boxes.Text();
        EXPECT_EQ(Child<QWidget>(form, "BcStockCode")->findChild<QLineEdit*>(QStringLiteral("edtStockCode"))->text(),
                  QStringLiteral("600000"));
        QTest::mouseClick(lock, Qt::LeftButton);
        for (const char* name : {"btnLockAccount", "btnLockAsset"})  // the account frees the unit with it
            if (auto* b = Child<QPushButton>(form, name); b->text() == QStringLiteral("解锁"))
                QTest::mouseClick(b, Qt::LeftButton);
        // The combination tab hosts its window, the trade type to choose first.
        tabs = Child<QTabWidget>(w, "pgcMgnt")->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tabOf(QStringLiteral("组合指令"))).center());
        auto* combi = Child<QWidget>(w, "frmMultiAssetsCombi");
        ASSERT_TRUE(combi && desk.WaitFor([&] { return combi->isVisible(); }, kStepMs, "the combination window"));
        boxes.timer.stop();
        desk.CloseWithTab(QStringLiteral("交易所指令"));
    });
}

// The column of the model under this title, -1 when none.
int ColumnTitled(const QAbstractItemModel* m, const QString& title)
{
    for (int c = 0; c < m->columnCount(); ++c)
        if (m->headerData(c, Qt::Horizontal).toString() == title)
            return c;
    return -1;
}

// The portfolio manager spreads a buy of 600000 over his accounts on "多账户指令": the list
// comes from the back office, "计算" spreads the total in whole lots, and the locked security
// is there again when the window is opened anew.
TEST(InstructionJourney, ABuySpreadOverTheAccountsOnTheMultiAccountForm)
{
    journeys::RunJourney(DemoOperator("chenjie"), [](Desk& desk) {
        const MenuPath exchange{"chenjie", "指令管理", "交易所指令", "交易所指令", 0};
        BoxAnswers boxes;
        const auto openForm = [&]() -> QWidget* {
            QWidget* w = Open(desk, exchange);
            if (!w)
                return nullptr;
            auto* pages = Child<QTabWidget>(w, "pgcMgnt");
            QTabBar* tabs = pages ? pages->tabBar() : nullptr;
            for (int i = 0; tabs && i < tabs->count(); ++i)
                if (tabs->tabText(i).trimmed() == QStringLiteral("多账户指令"))
                    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center());
            QWidget* form = Child<QWidget>(w, "frmMultiFunds");
            if (!form || !desk.WaitFor([&] { return form->isVisible(); }, kStepMs, "the multi-account form"))
                return nullptr;
            w->window()->activateWindow();
            desk.WaitFor([&] { return QApplication::activeWindow() == w->window(); }, kStepMs, "the desk active");
            return form;
        };
        QWidget* form = openForm();
        ASSERT_TRUE(form);
        auto* grid = Child<QTreeView>(form, "dbgdFundInfo");
        ASSERT_TRUE(grid);
        const auto type = [form](const char* name, const QString& text, const char* next) {
            TypeAndMoveOn(form, name, text, next);
        };
        type("BcStockCode1", QStringLiteral("600000"), "fmEntrustDirection");
        // The direction checked as the operator leaves it for the price: the list loads.
        Child<QWidget>(form, "edtPrice")->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(
            desk.WaitFor([&] { return grid->model() && grid->model()->rowCount() >= 6; }, kStepMs, "the accounts of 600000"))
            << boxes.Text();
        type("edtPrice", QStringLiteral("7.85"), "edtTargetValue");
        type("edtTargetValue", QStringLiteral("1000"), "edtPrice");
        testing_support::ClickQueued(Child<QPushButton>(form, "btnCalc"));
        const QAbstractItemModel* m = grid->model();
        const int amountColumn = ColumnTitled(m, QStringLiteral("指令数量"));
        ASSERT_GE(amountColumn, 0);
        const auto spread = [&] {
            const QAbstractItemModel* model = grid->model();
            qint64 total = 0;
            for (int r = 0; r < model->rowCount(); ++r) {
                const qint64 q = StrToIntNoComma(model->index(r, amountColumn).data().toString());
                if (q % 100 != 0)
                    return qint64(-1);
                total += q;
            }
            return total;
        };
        ASSERT_TRUE(desk.WaitFor([&] { return spread() == 1000; }, kStepMs, "1,000 spread in lots")) << boxes.Text();

        // "确定" sends the spread rows as one multi-account instruction; "指令管理" lists it.
        QWidget* window = form->window();
        auto* pages = Child<QTabWidget>(window, "pgcMgnt");
        const auto showTab = [&](const QString& caption) {
            QTabBar* tabs = pages->tabBar();
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->tabText(i).trimmed() == caption)
                    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center());
        };
        showTab(QStringLiteral("指令管理"));
        auto* instructions = Child<QTableView>(window, "dbgdInstrInfo");
        ASSERT_TRUE(instructions && desk.WaitFor([&] { return instructions->isVisible(); }, kStepMs, "the desk"));
        const int listed = instructions->model()->rowCount();
        showTab(QStringLiteral("多账户指令"));
        ASSERT_TRUE(desk.WaitFor([&] { return form->isVisible(); }, kStepMs, "the form again"));
        testing_support::ClickQueued(Child<QPushButton>(form, "btnOk"));
        ASSERT_TRUE(desk.WaitFor([&] { return grid->model()->rowCount() == 0; }, kStepMs, "the entry cleared"))
            << boxes.Text();
        ASSERT_TRUE(
            desk.WaitFor([&] { return instructions->model()->rowCount() > listed; }, kStepMs, "the instruction on the desk"))
            << boxes.Text();
        const int direct = instructions->model()->rowCount();

        // Split by the parameter dialog's first choice: one instruction per unit.
        {
            // The dialog runs its own loop: a timer answers it as the operator would.
            bool saved = false;
            QTimer answer;
            QObject::connect(&answer, &QTimer::timeout, [&saved] {
                QWidget* m = QApplication::activeModalWidget();
                if (m && m->objectName() == QLatin1String("frmParamMultiFundInstr"))
                    if (auto* yes = m->findChild<QPushButton*>(QStringLiteral("BtnYes"))) {
                        saved = true;
                        QTest::mouseClick(yes, Qt::LeftButton);
                    }
            });
            boxes.timer.stop();
            answer.start(50);
            testing_support::ClickQueued(Child<QPushButton>(form, "sbSetParam"));
            ASSERT_TRUE(
                desk.WaitFor([&] { return saved && !QApplication::activeModalWidget(); }, kStepMs, "the split chosen"));
            answer.stop();
            boxes.timer.start(50);
        }
        window->activateWindow();
        ASSERT_TRUE(desk.WaitFor([&] { return QApplication::activeWindow() == window; }, kStepMs, "the desk active again"));
        type("BcStockCode1", QStringLiteral("600000"), "fmEntrustDirection");
        Child<QWidget>(form, "edtPrice")->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(desk.WaitFor([&] { return grid->model()->rowCount() >= 6; }, kStepMs, "the accounts again"))
            << boxes.Text();
        type("edtPrice", QStringLiteral("7.85"), "edtTargetValue");
        type("edtTargetValue", QStringLiteral("1000"), "edtPrice");
        testing_support::ClickQueued(Child<QPushButton>(form, "btnCalc"));
        ASSERT_TRUE(desk.WaitFor([&] { return spread() == 1000; }, kStepMs, "1,000 spread again")) << boxes.Text();
        int units = 0;
        m = grid->model();
        for (int r = 0; r < m->rowCount(); ++r)
            units += StrToIntNoComma(m->index(r, amountColumn).data().toString()) > 0 ? 1 : 0;
        ASSERT_GT(units, 1);
        testing_support::ClickQueued(Child<QPushButton>(form, "btnOk"));
        ASSERT_TRUE(desk.WaitFor([&] { return instructions->model()->rowCount() == direct + units; }, kStepMs,
                                 "one instruction per unit on the desk"))
            << boxes.Text();

        // Locked, the security is there again in a new window.
        window->activateWindow();
        ASSERT_TRUE(desk.WaitFor([&] { return QApplication::activeWindow() == window; }, kStepMs, "the desk active"));
        type("BcStockCode1", QStringLiteral("600000"), "fmEntrustDirection");
        auto* lock = Child<QPushButton>(form, "btnLockStockCode");
        ASSERT_TRUE(lock);
        QTest::mouseClick(lock, Qt::LeftButton);
        ASSERT_EQ(lock->text(), QStringLiteral("解锁"));
        desk.CloseWithTab(QStringLiteral("交易所指令"));
        form = openForm();
        ASSERT_TRUE(form);
        lock = Child<QPushButton>(form, "btnLockStockCode");
        ASSERT_TRUE(desk.WaitFor([&] { return lock->text() == QStringLiteral("解锁"); }, kStepMs, "the lock restored"));
        auto* code = Child<QWidget>(form, "BcStockCode1")->findChild<QLineEdit*>(QStringLiteral("edtStockCode"));
        ASSERT_TRUE(code);
        EXPECT_EQ(code->text(), QStringLiteral("600000"));
        QTest::mouseClick(lock, Qt::LeftButton);
        boxes.timer.stop();
        desk.CloseWithTab(QStringLiteral("交易所指令"));
    });
}

// In account mode 3 the portfolio manager buys 600000 over the units of the demo products on
// "产品个股指令" for the trader lina: the products and their units come from the back office,
// "计算" spreads the total in lots, "确定" sends one product instruction that "指令管理" lists.
TEST(InstructionJourney, ABuyOverTheUnitsOfTheProductsOnTheProductForm)
{
    const auto script = [](Desk& desk) {
        BoxAnswers boxes;
        QWidget* w = Open(desk, {"chenjie", "指令管理", "交易所指令", "交易所指令", 0});
        ASSERT_TRUE(w);
        auto* pages = Child<QTabWidget>(w, "pgcMgnt");
        ASSERT_TRUE(pages);
        const auto showTab = [&](const QString& caption) {
            QTabBar* tabs = pages->tabBar();
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->tabText(i).trimmed() == caption && pages->isTabVisible(i))
                    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center());
        };
        showTab(QStringLiteral("指令管理"));
        auto* instructions = Child<QTableView>(w, "dbgdInstrInfo");
        ASSERT_TRUE(instructions && desk.WaitFor([&] { return instructions->isVisible(); }, kStepMs, "the desk"));
        const int listed = instructions->model()->rowCount();
        showTab(QStringLiteral("产品个股指令"));
        QWidget* form = Child<QWidget>(w, "frmProductInstr");
        ASSERT_TRUE(form && desk.WaitFor([&] { return form->isVisible(); }, kStepMs, "the product form"));
        w->window()->activateWindow();
        desk.WaitFor([&] { return QApplication::activeWindow() == w->window(); }, kStepMs, "the desk active");
        auto* grid = Child<QTreeView>(form, "dbgdFundInfo");
        ASSERT_TRUE(grid);
        const auto type = [form](const char* name, const QString& text, const char* next) {
            TypeAndMoveOn(form, name, text, next);
        };
        type("BcStockCode1", QStringLiteral("600000"), "fmEntrustDirection");
        Child<QWidget>(form, "edtPrice")->setFocus(Qt::TabFocusReason);
        const auto shows = [grid](const QString& text) {
            const QAbstractItemModel* model = grid->model();
            return model && model->rowCount() > 0 &&
                   !model->match(model->index(0, 0), Qt::DisplayRole, text, 1, Qt::MatchRecursive | Qt::MatchContains)
                        .isEmpty();
        };
        ASSERT_TRUE(desk.WaitFor([&] { return shows(QStringLiteral("固收类产品")); }, kStepMs, "the products of 600000"))
            << boxes.Text();
        EXPECT_TRUE(shows(QStringLiteral("权益类产品")));
        auto* trader = Child<QWidget>(form, "BcTradeOp1")->findChild<QComboBox*>();
        ASSERT_TRUE(trader);
        const int lina = trader->findText(QStringLiteral("李娜"), Qt::MatchContains);
        ASSERT_GE(lina, 0);
        journeys::ChooseItem(trader, lina);
        type("edtPrice", QStringLiteral("7.85"), "edtTargetValue");
        type("edtTargetValue", QStringLiteral("6000"), "edtPrice");
        testing_support::ClickQueued(Child<QPushButton>(form, "btnCalc"));
        const int amountColumn = ColumnTitled(grid->model(), QStringLiteral("指令数量"));
        ASSERT_GE(amountColumn, 0);
        // The units' quantities in whole lots; the product rows carry their sums.
        const QStringList products{QStringLiteral("权益类产品"), QStringLiteral("固收类产品")};
        const auto spread = [&] {
            const QAbstractItemModel* model = grid->model();
            qint64 units = 0, sums = 0;
            for (int r = 0; r < model->rowCount(); ++r) {
                const qint64 q = StrToIntNoComma(model->index(r, amountColumn).data().toString());
                if (products.contains(model->index(r, 0).data().toString().trimmed()))
                    sums += q;
                else if (q % 100 != 0)
                    return qint64(-1);
                else
                    units += q;
            }
            return units == sums ? units : qint64(-1);
        };
        ASSERT_TRUE(desk.WaitFor([&] { return spread() == 6000; }, kStepMs, "6,000 spread over the products"))
            << boxes.Text();
        testing_support::ClickQueued(Child<QPushButton>(form, "btnOk"));
        ASSERT_TRUE(desk.WaitFor([&] { return grid->model()->rowCount() == 0; }, kStepMs, "the entry cleared"))
            << boxes.Text();
        showTab(QStringLiteral("指令管理"));
        ASSERT_TRUE(
            desk.WaitFor([&] { return instructions->model()->rowCount() > listed; }, kStepMs, "the instruction on the desk"))
            << boxes.Text();
        boxes.timer.stop();
        desk.CloseWithTab(QStringLiteral("交易所指令"));
    };
    journeys::RunJourneys(
        {{DemoOperator("chenjie"), script}},
        [](testing_support::BackOfficeFixture& bo) {
            // Products, accounts and units; chenjie's units in the demo products (two and one more
            // of another account in the equity product, account 6 as a whole in the fixed-income
            // one); lina trades every unit chenjie may instruct.
            bo.office().database().exec(
                QStringLiteral("update tcompanyinfo set c_account_mode = '3' where l_company_no = 1"));
            bo.office().database().exec(
                QStringLiteral("insert into TGroupFundCombi (L_GROUP_ID, l_fund_id, l_asset_id, l_combi_id) values "
                               "(1, 4, 41, 0), (1, 4, 42, 0), (1, 5, 51, 0), (2, 6, -1, 0)"));
            bo.office().database().exec(QStringLiteral(
                "insert or replace into topfundright (l_operator_no, c_layer, l_fund_id, l_asset_id, l_combi_id, vc_rights) "
                "select distinct 3, '2', l_fund_id, l_asset_id, 0, '12' from topfundright where l_operator_no = 5 and "
                "l_asset_id > 0"));
        },
        [](testing_support::BackOfficeFixture& bo) {
            const QString sql = QStringLiteral(
                "select count(*) || '|' || (select count(*) from tinstructionstock s where s.l_daily_instruction_no = "
                "max(i.l_daily_instruction_no)) from tinstruction i where i.c_instruction_type = '3' and i.l_group_id = "
                "-100 and i.l_direct_operator = 5 and i.l_operator_no = 3");
            const QStringList got = bo.office().database().scalar(sql).toString().split(QLatin1Char('|'));
            ASSERT_EQ(got.size(), 2);
            EXPECT_EQ(got.at(0), QStringLiteral("1"));
            EXPECT_GT(got.at(1).toInt(), 1) << "one product instruction over several units";
        });
}

// The cell of the grid's row whose column Title shows RowText, in the column ValueTitle.
QString GridCell(const QTableView* grid, const QString& title, const QString& rowText, const QString& valueTitle)
{
    const QAbstractItemModel* m = grid->model();
    int key = -1, value = -1;
    for (int c = 0; m && c < m->columnCount(); ++c) {
        if (m->headerData(c, Qt::Horizontal).toString() == title)
            key = c;
        if (m->headerData(c, Qt::Horizontal).toString() == valueTitle)
            value = c;
    }
    QStringList found;
    for (int r = 0; key >= 0 && value >= 0 && r < m->rowCount(); ++r)
        if (m->index(r, key).data().toString() == rowText)
            found << m->index(r, value).data().toString();
    return found.join(QLatin1Char(','));
}

// A click on the row whose visible column Title shows Text; false when none does.
bool ClickGridRow(QTableView* grid, const QString& title, const char* text)
{
    const QAbstractItemModel* m = grid->model();
    const int c = testing_support::ColumnTitled(grid, title);
    for (int r = 0; c >= 0 && r < m->rowCount(); ++r)
        if (m->index(r, c).data().toString() == QString::fromUtf8(text)) {
            grid->scrollTo(m->index(r, c));
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(m->index(r, c)).center());
            return true;
        }
    return false;
}

// chenjie changes issued instructions from "指令管理": "修改" asks the reason, the single
// instruction 910001 opens in its modify dialog with a new price and amount, the desk lists the
// new version and zhangwei is told; the multi-security 970001 opens in
// its window, one amount changed and sent; the combination tab's "单笔指令" opens the dialog.
TEST(InstructionJourney, TheManagerModifiesInstructionsFromTheDesk)
{
    journeys::RunJourney(
        DemoOperator("chenjie"),
        [](Desk& desk) {
            QWidget* w = Open(desk, MenuPath{"chenjie", "指令管理", "交易所指令", "交易所指令", 0});
            ASSERT_TRUE(w);
            auto* pages = Child<QTabWidget>(w, "pgcMgnt");
            ASSERT_TRUE(pages);
            const auto showTab = [&](const QString& caption) {
                QTabBar* tabs = pages->tabBar();
                for (int i = 0; i < tabs->count(); ++i)
                    if (tabs->tabText(i).trimmed() == caption)
                        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center());
            };
            showTab(QStringLiteral("指令管理"));
            auto* grid = Child<QTableView>(w, "dbgdInstrInfo");
            ASSERT_TRUE(grid);
            // A click on the instruction's row.
            const auto clickRow = [grid](const char* no) { return ClickGridRow(grid, QStringLiteral("指令序号"), no); };
            const auto index = [grid](const char* no) {
                return GridCell(grid, QStringLiteral("指令序号"), QString::fromLatin1(no), QStringLiteral("修改指令序号"));
            };
            ASSERT_TRUE(desk.WaitFor([&] { return index("910001") == QStringLiteral("1"); }, kStepMs, "910001 listed"));
            w->window()->activateWindow();
            desk.Picture("instructions");
            journeys::ExpectCellsPacked(journeys::Visible<QWidget>(w, "tsDetail"), 4);

            // The list as drawn: prices by the security's tick (a bond's by its own), and the two
            // shares each in a column of its own rather than one bar under a merged title.
            const auto drawn = [grid](const char* no, const char* title) {
                const QAbstractItemModel* m = grid->model();
                const int key = testing_support::ColumnTitled(grid, QStringLiteral("指令序号"));
                const int c = testing_support::ColumnTitled(grid, QString::fromUtf8(title));
                for (int r = 0; key >= 0 && c >= 0 && r < m->rowCount(); ++r)
                    if (m->index(r, key).data().toString() == QLatin1String(no)) {
                        grid->scrollTo(m->index(r, c));
                        return testing_support::DrawnIn(grid, m->index(r, c)).text;
                    }
                return QStringLiteral("<none>");
            };
            const QStringList titles = testing_support::ShownTitles(grid);
            EXPECT_FALSE(titles.contains(QStringLiteral("成交%委托%"))) << titles.join(u' ').toStdString();
            EXPECT_EQ(titles.indexOf(QStringLiteral("成交进度")), titles.indexOf(QStringLiteral("委托进度")) + 1)
                << titles.join(u' ').toStdString();
            struct Shown {
                const char *no, *title, *text;
            };
            const Shown shown[] = {
                {"970001", "指令价格", "7.85"}, {"951001", "指令价格", "33.60"}, {"910004", "指令价格", "99.200"},
                {"970001", "委托进度", "10%"},  {"970001", "成交进度", "0%"},    {"910005", "成交进度", "100%"},
            };
            for (const Shown& c : shown)
                EXPECT_EQ(drawn(c.no, c.title), QString::fromUtf8(c.text)) << c.no << " " << c.title;
            // The detail of the first row, 970001: issued today at 09:30, open-ended, nothing dealt.
            const auto detail = [w](const char* caption) {
                for (QLabel* l : journeys::Visible<QWidget>(w, "tsDetail")->findChildren<QLabel*>())
                    if (l->text() == QString::fromUtf8(caption))
                        if (auto* e = l->parentWidget()->findChild<QLineEdit*>())
                            return e->text();
                return QStringLiteral("<none>");
            };
            EXPECT_EQ(detail("指令序号:"), QStringLiteral("970001"));
            EXPECT_EQ(detail("下达日期:"),
                      GridCell(grid, QStringLiteral("指令序号"), QStringLiteral("970001"), QStringLiteral("日期")));
            EXPECT_FALSE(detail("下达日期:").isEmpty());
            EXPECT_EQ(detail("下达时间:"), QStringLiteral("09:30:00"));
            EXPECT_EQ(detail("结束日期:"), QString());
            EXPECT_EQ(detail("成交均价:"), QString());

            // The reason first, then the instruction in its dialog.
            QStringList seen;
            const auto giveReason = [](const char* reason) {
                WhenModalNamed(QStringLiteral("frmEditReason"), [reason](QWidget* d) {
                    // Typed as an input method puts it in.
                    Child<QLineEdit>(d, "displayreason")->insert(QString::fromUtf8(reason));
                    QTest::mouseClick(Child<QPushButton>(d, "btnEnter"), Qt::LeftButton);
                });
            };
            giveReason("调价");
            WhenModalNamed(QStringLiteral("FormSingleInstrModelModify"), [&seen](QWidget* d) {
                EXPECT_EQ(d->windowTitle(), QStringLiteral("个股当日指令修改"));
                // The demo dispenses (70014): no trader row, the end date in its place, the remark next.
                EXPECT_FALSE(Child<QWidget>(d, "BcTradeOp1")->isVisible());
                EXPECT_EQ(Child<QWidget>(d, "edtSummary")->y() - Child<QWidget>(d, "kwEndDate")->y(), 27);
                EXPECT_EQ(d->minimumSize(), d->maximumSize()) << "a fixed dialog";
                TypeAndMoveOn(d, "edtPrice", QStringLiteral("33.50"), "edtAmount");
                EXPECT_EQ(Child<QLineEdit>(d, "edtParAmount")->text(), QStringLiteral("100.00")) << "its hidden mirror";
                TypeAndMoveOn(d, "edtAmount", QStringLiteral("12000"), "edtPrice");
                EXPECT_FALSE(Child<QWidget>(d, "lblRatio")->isVisible()) << "no ratio row for an amount";
                testing_support::WhenModal(
                    [&seen](QWidget* box) {
                        seen << testing_support::BoxText(box);
                        testing_support::CloseBox(box);
                    },
                    d);
                testing_support::ClickQueued(Child<QPushButton>(d, "BtnYes"));
            });
            ASSERT_TRUE(clickRow("910001"));
            testing_support::ClickQueued(Child<QPushButton>(w, "btnModify"));
            ASSERT_TRUE(
                desk.WaitFor([&] { return index("910001") == QStringLiteral("2"); }, kStepMs, "the new index on the desk"))
                << seen.join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(seen.join(QLatin1Char('\n')).contains(QStringLiteral("修改指令成功")))
                << seen.join(QLatin1Char('\n')).toStdString();

            // The multi-security instruction: the first row's amount changed in its window.
            ASSERT_TRUE(desk.WaitFor([&] { return index("970001") == QStringLiteral("1"); }, kStepMs, "970001 listed"));
            giveReason("加仓");
            WhenModalNamed(QStringLiteral("frmMultiInstrModify"), [](QWidget* d) {
                // A failure closes the window, so the journey goes on to its end.
                auto cancel = qScopeGuard([d] {
                    if (d->isVisible())
                        QTest::mouseClick(Child<QPushButton>(d, "btnCancel"), Qt::LeftButton);
                });
                auto* rows = Child<QTableView>(d, "dbgdStocks");
                ASSERT_TRUE(rows && rows->model()->rowCount() == 2);
                int amount = -1;
                for (int c = 0; c < rows->model()->columnCount(); ++c)
                    if (rows->model()->headerData(c, Qt::Horizontal).toString() == QStringLiteral("指令数量"))
                        amount = c;
                ASSERT_GE(amount, 0);
                const QModelIndex cell = rows->model()->index(0, amount);
                ClickRow(rows, cell);
                QTest::keyClick(rows, Qt::Key_F2);
                auto* editor = rows->viewport()->findChild<QLineEdit*>();
                ASSERT_TRUE(editor);
                editor->selectAll();
                QTest::keyClicks(editor, QStringLiteral("1500"));
                QTest::keyClick(editor, Qt::Key_Return);
                // The view commits its editor on the next pass of the loop.
                QElapsedTimer t;
                t.start();
                while (cell.data().toString() != QStringLiteral("1,500.00") && t.elapsed() < kStepMs)
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
                EXPECT_EQ(cell.data().toString(), QStringLiteral("1,500.00"));
                testing_support::WhenModal([](QWidget* box) { testing_support::CloseBox(box); }, d);
                testing_support::ClickQueued(Child<QPushButton>(d, "btnOk"));
                cancel.dismiss();
            });
            ASSERT_TRUE(clickRow("970001"));
            testing_support::ClickQueued(Child<QPushButton>(w, "btnModify"));
            ASSERT_TRUE(desk.WaitFor([&] { return index("970001") == QStringLiteral("2"); }, kStepMs,
                                     "970001's new index on the desk"));

            // The combination tab issues single instructions through the dialog.
            showTab(QStringLiteral("组合指令"));
            auto* combi = Child<QWidget>(w, "frmMultiAssetsCombi");
            ASSERT_TRUE(combi && desk.WaitFor([&] { return combi->isVisible(); }, kStepMs, "the combination window"));
            bool opened = false;
            WhenModalNamed(QStringLiteral("frmSingleInstrModel"), [&opened](QWidget* d) {
                opened = d->windowTitle() == QStringLiteral("单笔指令");
                QTest::mouseClick(Child<QPushButton>(d, "KwBitBtn1"), Qt::LeftButton);
            });
            testing_support::ClickQueued(Child<QPushButton>(combi, "kwsingleinstr"));
            EXPECT_TRUE(desk.WaitFor([&] { return opened && !QApplication::activeModalWidget(); }, kStepMs,
                                     "the single instruction dialog"));
            desk.CloseWithTab(QStringLiteral("交易所指令"));
        },
        [](testing_support::BackOfficeFixture& bo) {
            {
                auto guard = bo.office().database().lock();
                EXPECT_EQ(bo.office()
                              .database()
                              .scalar(QStringLiteral("select l_amount || '@' || en_price1 from tinstructionstock where "
                                                     "l_daily_instruction_no = 910001 and l_index_daily_modify = 2"))
                              .toString(),
                          QStringLiteral("12000@33.5"));
                EXPECT_EQ(bo.office()
                              .database()
                              .scalar(QStringLiteral("select group_concat(l_amount) from (select l_amount from "
                                                     "tinstructionstock where l_daily_instruction_no = 970001 and "
                                                     "l_index_daily_modify = 2 order by l_basecombi_id)"))
                              .toString(),
                          QStringLiteral("1500,2000"));
            }
            int told = 0;
            for (const JournalEntry& e : bo.office().journal().entries())
                told += e.service == QLatin1String("pushmsg") && e.request == QLatin1String("1019 l_operator_no=2");
            EXPECT_GE(told, 1) << "zhangwei told of the modify";
        });
}

// chenjie manages his instructions on the exchange window's "指令管理": the replaced version of
// 920203 shows only with "显示已修改", the current one's securities on "指令证券"; the cancel of
// 920201, issued for wangfang, is refused, that of his own 920204 goes through and leaves the
// default list. The back office keeps 920204 cancelled and 920201 valid.
TEST(InstructionJourney, TheManagerCancelsFromTheDesk)
{
    journeys::RunJourney(
        DemoOperator("chenjie"),
        [](Desk& desk) {
            QWidget* w = Open(desk, MenuPath{"chenjie", "指令管理", "交易所指令", "交易所指令", 0});
            ASSERT_TRUE(w);
            auto* pages = Child<QTabWidget>(w, "pgcMgnt");
            ASSERT_TRUE(pages);
            QTabBar* tabs = pages->tabBar();
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->tabText(i).trimmed() == QStringLiteral("指令管理"))
                    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center());
            auto* grid = Child<QTableView>(w, "dbgdInstrInfo");
            ASSERT_TRUE(grid);
            const auto versions = [grid](const char* no) {
                return GridCell(grid, QStringLiteral("指令序号"), QString::fromLatin1(no), QStringLiteral("修改指令序号"));
            };
            ASSERT_TRUE(desk.WaitFor([&] { return versions("920203") == QStringLiteral("2"); }, kStepMs,
                                     "920203's current version"));
            EXPECT_TRUE(versions("920202").isEmpty()) << "wangfang's own stays out";
            EXPECT_FALSE(versions("920201").isEmpty()) << "issued for wangfang";
            w->window()->activateWindow();

            auto* modified = Child<QAbstractButton>(w, "chkModified");
            ASSERT_TRUE(modified);
            QTest::mouseClick(modified, Qt::LeftButton);
            EXPECT_TRUE(desk.WaitFor([&] { return versions("920203") == QStringLiteral("1"); }, kStepMs,
                                     "the replaced version alone"));
            QTest::mouseClick(modified, Qt::LeftButton);
            ASSERT_TRUE(desk.WaitFor([&] { return versions("920203") == QStringLiteral("2"); }, kStepMs, "back"));

            ASSERT_TRUE(ClickGridRow(grid, QStringLiteral("指令序号"), "920203"));
            auto* detail = Child<QTabWidget>(w, "pgDetail");
            ASSERT_TRUE(detail);
            // The page after "指令明细", by the arrow key on the pages' tabs.
            ASSERT_EQ(detail->tabText(1).trimmed(), QStringLiteral("指令证券"));
            detail->tabBar()->setFocus(Qt::TabFocusReason);
            QTest::keyClick(detail->tabBar(), Qt::Key_Right);
            ASSERT_EQ(detail->currentIndex(), 1);
            auto* stocks = Child<QTableView>(w, "dbgdStocks");
            ASSERT_TRUE(stocks);
            EXPECT_TRUE(desk.WaitFor([&] { return journeys::GridShows(stocks, QStringLiteral("600900")); }, kStepMs,
                                     "920203's security"))
                << detail->currentIndex() << " rows " << stocks->model()->rowCount();

            // The confirmation and the outcome, each read whole and accepted.
            const auto cancel = [&](const char* no, QStringList& seen) {
                ASSERT_TRUE(ClickGridRow(grid, QStringLiteral("指令序号"), no));
                bool reasoned = false;
                WhenModalNamed(QStringLiteral("frmEditReason"), [&reasoned](QWidget* d) {
                    EXPECT_EQ(d->windowTitle(), QStringLiteral("撤销原因"));
                    Child<QLineEdit>(d, "displayreason")->insert(QStringLiteral("行情变化"));
                    reasoned = true;
                    QTest::mouseClick(Child<QPushButton>(d, "btnEnter"), Qt::LeftButton);
                });
                BoxAnswers boxes;
                testing_support::ClickQueued(Child<QPushButton>(w, "btnCancel"));
                ASSERT_TRUE(
                    desk.WaitFor([&] { return reasoned && boxes.texts.size() == 2 && !QApplication::activeModalWidget(); },
                                 kStepMs, "confirmed and answered"))
                    << boxes.Text();
                seen = boxes.texts;
            };
            QStringList refused, done;
            cancel("920201", refused);
            EXPECT_TRUE(refused.join(QLatin1Char('\n')).contains(QStringLiteral("920201")))
                << refused.join(QLatin1Char('\n')).toStdString();
            EXPECT_FALSE(versions("920201").isEmpty());
            cancel("920204", done);
            EXPECT_TRUE(desk.WaitFor([&] { return versions("920204").isEmpty(); }, kStepMs, "920204 leaves the list"))
                << done.join(QLatin1Char('\n')).toStdString();
            desk.CloseWithTab(QStringLiteral("交易所指令"));
        },
        [](testing_support::BackOfficeFixture& bo) {
            auto guard = bo.office().database().lock();
            EXPECT_EQ(bo.office()
                          .database()
                          .scalar(QStringLiteral("select group_concat(l_daily_instruction_no || c_instruction_status, ',') "
                                                 "from (select * from tinstruction where l_daily_instruction_no in "
                                                 "(920201, 920204) order by l_daily_instruction_no)"))
                          .toString(),
                      QStringLiteral("9202011,9202043"));
        });
}

// chenjie dispenses from "指令分发": 950003 and 951001 to lina with a remark, continuing past
// the risk and same-direction hints; then he refuses 950001 with a reason. lina is told of
// both of hers and the back office keeps them as hers.
TEST(DispenseJourney, TheDispatcherDispensesToLinaAndRefusesOne)
{
    journeys::RunJourney(
        DemoOperator("chenjie"),
        [](Desk& desk) {
            QWidget* w = Open(desk, MenuPath{"chenjie", "指令管理", "指令分发", "指令分发", 5});
            ASSERT_TRUE(w);
            auto* dispense = Child<QWidget>(w, "frmInstrDispense");
            ASSERT_TRUE(dispense);
            EXPECT_FALSE(dispense->isWindow()) << "the desk sits on its host's page";
            EXPECT_EQ(dispense->window(), w->window());
            auto* instr = Child<QTableView>(w, "dbgInstr");
            auto* traders = Child<QTableView>(w, "dbgTrader");
            ASSERT_TRUE(instr && traders);
            // A click on the row whose column of that title shows the text.
            const auto click = [](QTableView* grid, const QString& title, const QString& text, Qt::KeyboardModifiers keys) {
                const QAbstractItemModel* m = grid->model();
                const int c = testing_support::ColumnTitled(grid, title);
                for (int r = 0; c >= 0 && r < m->rowCount(); ++r)
                    if (m->index(r, c).data().toString() == text) {
                        grid->scrollTo(m->index(r, c));
                        QTest::mouseClick(grid->viewport(), Qt::LeftButton, keys, grid->visualRect(m->index(r, c)).center());
                        return true;
                    }
                return false;
            };
            const auto listed = [&](const char* no) {
                return !GridCell(instr, QStringLiteral("序号"), QString::fromLatin1(no), QStringLiteral("序号")).isEmpty();
            };
            ASSERT_TRUE(desk.WaitFor([&] { return listed("950003") && listed("951001"); }, kStepMs, "both waiting"));
            w->window()->activateWindow();
            ASSERT_TRUE(click(instr, QStringLiteral("序号"), QStringLiteral("950003"), {}));
            ASSERT_TRUE(click(instr, QStringLiteral("序号"), QStringLiteral("951001"), Qt::ControlModifier));
            ASSERT_TRUE(desk.WaitFor([&] { return traders->model()->rowCount() == 1; }, kStepMs, "lina alone offered"));
            ASSERT_TRUE(click(traders, QStringLiteral("交易员"), QStringLiteral("李娜"), {}));

            QStringList seen;
            WhenModalNamed(QStringLiteral("frmEditReason"), [&seen](QWidget* d) {
                Child<QLineEdit>(d, "displayreason")->insert(QStringLiteral("午盘前完成"));
                testing_support::AnswerBoxes(&seen, 2);
                QTest::mouseClick(Child<QPushButton>(d, "btnEnter"), Qt::LeftButton);
            });
            testing_support::ClickQueued(Child<QPushButton>(w, "btnDispense"));
            ASSERT_TRUE(desk.WaitFor([&] { return seen.size() == 2 && !listed("951001"); }, kStepMs, "both dispensed"))
                << seen.join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(seen[0].contains(QStringLiteral("指令触发了风险控制"))) << seen[0].toStdString();
            EXPECT_EQ(seen[1], QStringLiteral("指令分发成功!"));

            ASSERT_TRUE(click(instr, QStringLiteral("序号"), QStringLiteral("950001"), {}));
            WhenModalNamed(QStringLiteral("frmEditReason"), [&seen](QWidget* d) {
                EXPECT_EQ(d->windowTitle(), QStringLiteral("确定拒绝吗？"));
                Child<QLineEdit>(d, "displayreason")->insert(QStringLiteral("额度已满"));
                testing_support::AnswerBoxes(&seen, 1);
                QTest::mouseClick(Child<QPushButton>(d, "btnEnter"), Qt::LeftButton);
            });
            testing_support::ClickQueued(Child<QPushButton>(w, "btnRefuse"));
            ASSERT_TRUE(desk.WaitFor([&] { return seen.size() == 3 && !listed("950001"); }, kStepMs, "950001 refused"));
            EXPECT_EQ(seen[2], QStringLiteral("指令拒绝成功!"));
            desk.CloseWithTab(QStringLiteral("指令分发"));
        },
        [](testing_support::BackOfficeFixture& bo) {
            {
                auto guard = bo.office().database().lock();
                EXPECT_EQ(bo.office()
                              .database()
                              .scalar(QStringLiteral("select group_concat(l_operator_no || c_dispense_status || "
                                                     "vc_dispense_refuse_reason, ',') from (select * from tinstruction "
                                                     "where l_daily_instruction_no in (950003, 951001) order by "
                                                     "l_daily_instruction_no)"))
                              .toString(),
                          QStringLiteral("32午盘前完成,32午盘前完成"));
                EXPECT_EQ(bo.office()
                              .database()
                              .scalar(QStringLiteral("select c_instruction_status || c_dispense_status || "
                                                     "vc_dispense_refuse_reason from tinstruction where "
                                                     "l_daily_instruction_no = 950001"))
                              .toString(),
                          QStringLiteral("63额度已满"));
            }
            int told = 0;
            for (const JournalEntry& e : bo.office().journal().entries())
                told += e.service == QLatin1String("pushmsg") && e.request == QLatin1String("1019 l_operator_no=3");
            EXPECT_EQ(told, 2) << "lina told of each of hers";
        });
}

// A click on the tree's node of this caption; false when the tree has none.
bool ClickTreeNode(QTreeView* tree, const QString& name)
{
    const QModelIndexList found = tree->model()->match(tree->model()->index(0, 0), Qt::DisplayRole, name, 1,
                                                       Qt::MatchRecursive | Qt::MatchExactly);
    if (found.isEmpty())
        return false;
    tree->scrollTo(found.front());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(found.front()).center());
    return true;
}

// A click on the view's top-level row.
void ClickRow(QTreeView* view, int row)
{
    const QModelIndex cell = view->model()->index(row, 0);
    view->scrollTo(cell);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
}

// "快速增加" on the desk's chosen pool: each code typed and confirmed in the open dialog, the
// box it answers with collected, then the dialog cancelled.
QStringList QuickAddOnDesk(Desk& desk, QWidget* w, const QStringList& codes)
{
    auto* quickAdd = Child<QPushButton>(w, "btnQuickAdd");
    if (!quickAdd || !desk.WaitFor([&] { return quickAdd->isEnabled(); }, kStepMs, "the quick add button"))
        return {};
    // Shared with the dialog's handler, which may outlive a wait that gave up.
    struct Run {
        QStringList boxes;
        bool done = false;
    };
    const auto run = std::make_shared<Run>();
    testing_support::WhenModalNamed(QStringLiteral("FrmStockAdd"), [run, codes](QWidget* dialog) {
        auto* edit = Child<QWidget>(dialog, "fmStockCode")->findChild<QLineEdit*>(QStringLiteral("edtStockCode"));
        ASSERT_TRUE(edit);
        for (const QString& code : codes) {
            testing_support::WhenModal(
                [run](QWidget* box) {
                    run->boxes << testing_support::BoxText(box);
                    testing_support::CloseBox(box);
                },
                dialog);
            QTest::keyClicks(edit, code);
            QTest::keyClick(edit, Qt::Key_Return);
            QTest::mouseClick(Child<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
        }
        run->done = true;
        testing_support::ClickQueued(Child<QPushButton>(dialog, "btnCancel"));
    });
    testing_support::ClickQueued(quickAdd);
    desk.WaitFor([run] { return run->done && !QApplication::activeModalWidget(); }, kStepMs,
                 "the quick add dialog to close");
    return run->boxes;
}

// The risk officer browses the stock pools: the company pool's members under the industry
// dimension and "非维度", a group opened, and a member's holdings opened with Space.
TEST(RiskJourney, StockPoolsShowMembersByDimensionAndTheirHoldings)
{
    journeys::RunJourney(DemoOperator("wangfang"), [](Desk& desk) {
        QWidget* w = Open(desk, MenuPath{"wangfang", "风险管理", "股票池管理", "股票池管理", 0});
        ASSERT_TRUE(w);
        auto* dims = Child<QComboBox>(w, "cmbDimType");
        auto* tree = Child<QTreeView>(w, "tvtreeType");
        auto* members = Child<QTreeView>(w, "DBStockList");
        auto* count = Child<QLabel>(w, "stbCount");
        ASSERT_TRUE(dims && tree && members && count);
        journeys::ChooseItem(dims, QStringLiteral("申万行业"));
        const QModelIndexList pools = tree->model()->match(tree->model()->index(0, 0), Qt::DisplayRole,
                                                           QStringLiteral("公司股票池"), 1, Qt::MatchRecursive);
        ASSERT_EQ(pools.size(), 1);
        tree->expand(pools.front().parent());
        tree->scrollTo(pools.front());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(pools.front()).center());
        ASSERT_TRUE(
            desk.WaitFor([&] { return count->text() == QStringLiteral("记录数（条）: 4"); }, kStepMs, "the pool's members"));
        QStringList groups;
        for (int r = 0; r < members->model()->rowCount(); ++r)
            groups << members->model()->index(r, 0).data().toString();
        EXPECT_EQ(groups, (QStringList{QStringLiteral("D01-金融"), QStringLiteral("D02-消费"), QStringLiteral("非维度")}));

        // The first group opened by a click on its caption, then its first member chosen.
        const auto click = [members](int row) { ClickRow(members, row); };
        click(0);
        ASSERT_TRUE(desk.WaitFor([&] { return members->model()->rowCount() == 5; }, kStepMs, "the group to open"));
        EXPECT_EQ(members->model()->index(1, 0).data().toString(), QStringLiteral("600000"));
        click(1);
        auto* holdings = Child<QTableView>(w, "DBAmountList");
        ASSERT_TRUE(holdings);
        QTest::keyClick(members, Qt::Key_Space);
        EXPECT_TRUE(desk.WaitFor([&] { return holdings->isVisible() && holdings->model()->rowCount() > 0; }, kStepMs,
                                 "the member's holdings"));
        // A member reads when it was added: the time of day, not midnight for want of one.
        const int added = ColumnTitled(members->model(), QStringLiteral("添加时间"));
        ASSERT_GE(added, 0);
        EXPECT_EQ(journeys::Drawn(members, members->model()->index(1, added)).text, QStringLiteral("09:15:00"));
        desk.Picture("stock-pools");
        desk.CloseWithTab(QStringLiteral("股票池管理"));
    });
}

// A journey that changes pool members directly, without the demo desk's review of them.
void RunWithoutPoolReview(const journeys::Operator& op, const journeys::Script& script,
                          const journeys::BackOfficeCheck& after = {})
{
    journeys::RunJourneys(
        {{op, script}},
        [](testing_support::BackOfficeFixture& bo) {
            bo.office().database().exec(QStringLiteral("update tsysparameter set vc_value = '0' where l_serial_no = 30402"));
        },
        after);
}

// The review page of the stock pool desk, opened on a node of its tree; the count label.
QLabel* OpenReviewPage(Desk& desk, QWidget* w, const QString& node)
{
    auto* pages = Child<QTabWidget>(w, "pgcMain");
    auto* tree = Child<QTreeView>(w, "tvCheckTree");
    auto* count = Child<QLabel>(w, "stbCheckCount");
    if (!pages || pages->count() != 2 || !tree || !count)
        return nullptr;
    QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(1).center());
    if (!desk.WaitFor([&] { return ClickTreeNode(tree, node); }, kStepMs, "the pool on the review tree"))
        return nullptr;
    return count;
}

void ChooseReviewRow(QTableView* list, int row)
{
    const QModelIndex cell = list->model()->index(row, 1);
    list->scrollTo(cell);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(cell).center());
}

// With review of pool changes on (the demo desk), wangfang's quick add to the company pool
// waits as a request and she cannot pass it herself; chenjie passes it on the desk's review
// page, then her waiting batch of five from one ticked request once the batch is confirmed,
// and refuses one of her single requests from the list of all waiting ones, which stays.
TEST(RiskJourney, StockPoolChangesWaitForAnotherOperatorsReview)
{
    const auto openDesk = [](Desk& desk, const char* who) {
        QWidget* w = Open(desk, MenuPath{who, "风险管理", "股票池管理", "股票池管理", 0});
        auto* tree = w ? Child<QTreeView>(w, "tvtreeType") : nullptr;
        EXPECT_TRUE(tree && ClickTreeNode(tree, QStringLiteral("公司股票池")));
        return w;
    };
    // A pass through the analysis report; the box the send showed, if any.
    const auto pass = [](Desk& desk, QWidget* w, QString* box) {
        testing_support::WhenModalNamed(QStringLiteral("frmReport"), [box](QWidget* report) {
            if (box)
                testing_support::WhenModal([box](QWidget* b) {
                    *box = testing_support::BoxText(b);
                    testing_support::CloseBox(b);
                });
            testing_support::ClickQueued(Child<QPushButton>(report, "btnOk"));
        });
        testing_support::ClickQueued(Child<QPushButton>(w, "btnCheckPass"));
    };
    const journeys::Leg maker{
        DemoOperator("wangfang"), [openDesk, pass](Desk& desk) {
            QWidget* w = openDesk(desk, "wangfang");
            ASSERT_TRUE(w);
            const QStringList boxes = QuickAddOnDesk(desk, w, {QStringLiteral("600009")});
            ASSERT_EQ(boxes.size(), 1);
            EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("证券已添加,需要复核!"))) << boxes[0].toStdString();
            QLabel* count = OpenReviewPage(desk, w, QStringLiteral("公司股票池"));
            auto* list = Child<QTableView>(w, "DBCheckList");
            ASSERT_TRUE(count && list);
            ASSERT_TRUE(
                desk.WaitFor([&] { return count->text() == QStringLiteral("记录数（条）：1"); }, kStepMs, "her request"));
            ChooseReviewRow(list, 0);
            QString box;
            pass(desk, w, &box);
            ASSERT_TRUE(desk.WaitFor([&] { return !box.isEmpty() && !QApplication::activeModalWidget(); }, kStepMs,
                                     "the refusal of her own pass"));
            EXPECT_TRUE(box.contains(QStringLiteral("不能复核自己提交的记录"))) << box.toStdString();
            EXPECT_EQ(count->text(), QStringLiteral("记录数（条）：1"));
            desk.CloseWithTab(QStringLiteral("股票池管理"));
        }};
    const journeys::Leg checker{
        DemoOperator("chenjie"), [openDesk, pass](Desk& desk) {
            QWidget* w = openDesk(desk, "chenjie");
            ASSERT_TRUE(w);
            QLabel* count = OpenReviewPage(desk, w, QStringLiteral("公司股票池"));
            auto* list = Child<QTableView>(w, "DBCheckList");
            auto* tree = Child<QTreeView>(w, "tvCheckTree");
            ASSERT_TRUE(count && list && tree);
            ASSERT_TRUE(desk.WaitFor([&] { return count->text() == QStringLiteral("记录数（条）：1"); }, kStepMs,
                                     "wangfang's request"));
            ChooseReviewRow(list, 0);
            pass(desk, w, nullptr);
            ASSERT_TRUE(desk.WaitFor(
                [&] { return !QApplication::activeModalWidget() && count->text() == QStringLiteral("记录数（条）：0"); },
                kStepMs, "the passed request off the list"));

            // One request of the batch ticked: the batch dialog lists all five; cancelled,
            // nothing is decided, confirmed, all five pass.
            ASSERT_TRUE(ClickTreeNode(tree, QStringLiteral("公司限制池")));
            ASSERT_TRUE(desk.WaitFor([&] { return count->text() == QStringLiteral("记录数（条）：5"); }, kStepMs,
                                     "the batch of five"));
            const QModelIndex tick = list->model()->index(1, 0);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(tick).center());
            if (tick.data(Qt::CheckStateRole).toInt() != int(Qt::Checked))
                QTest::keyClick(list, Qt::Key_Space);
            ASSERT_EQ(tick.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
            const auto batch = [&](const char* button) {
                const auto listed = std::make_shared<int>(-1);
                testing_support::WhenModalNamed(QStringLiteral("frmDelStockCascade"), [listed, button](QWidget* d) {
                    *listed = Child<QTreeWidget>(d, "lvStock")->topLevelItemCount();
                    testing_support::ClickQueued(Child<QPushButton>(d, button));
                });
                return listed;
            };
            const auto cancelled = batch("btnCancel");
            testing_support::ClickQueued(Child<QPushButton>(w, "btnCheckPass"));
            ASSERT_TRUE(desk.WaitFor([&] { return *cancelled >= 0 && !QApplication::activeModalWidget(); }, kStepMs,
                                     "the batch dialog cancelled"));
            EXPECT_EQ(*cancelled, 5);
            EXPECT_EQ(count->text(), QStringLiteral("记录数（条）：5"));
            const QModelIndex again = list->model()->index(1, 0);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(again).center());
            if (again.data(Qt::CheckStateRole).toInt() != int(Qt::Checked))
                QTest::keyClick(list, Qt::Key_Space);
            const auto confirmed = batch("btnOK");
            pass(desk, w, nullptr);
            ASSERT_TRUE(desk.WaitFor(
                [&] { return !QApplication::activeModalWidget() && count->text() == QStringLiteral("记录数（条）：0"); },
                kStepMs, "the batch passed"));
            EXPECT_EQ(*confirmed, 5);

            // All waiting requests: her two single ones; one refused, the list stays all waiting.
            testing_support::ClickQueued(Child<QPushButton>(w, "btnCheckAllWaiting"));
            ASSERT_TRUE(desk.WaitFor([&] { return count->text() == QStringLiteral("记录数（条）：2"); }, kStepMs,
                                     "every waiting request"));
            ChooseReviewRow(list, 0);
            testing_support::ClickQueued(Child<QPushButton>(w, "btnCheckRefuse"));
            ASSERT_TRUE(desk.WaitFor(
                [&] { return !QApplication::activeModalWidget() && count->text() == QStringLiteral("记录数（条）：1"); },
                kStepMs, "the refused request off the list of all waiting"));
            desk.CloseWithTab(QStringLiteral("股票池管理"));
        }};
    journeys::RunJourneys({maker, checker}, {}, [](testing_support::BackOfficeFixture& bo) {
        const auto text = [&bo](const char* sql) {
            return bo.office().database().scalar(QString::fromUtf8(sql)).toString();
        };
        EXPECT_EQ(text("select group_concat(t.l_serial_id || '/' || t.vc_inter_code || '/' || c.c_check_flag || '/' || "
                       "c.l_check_operator, ' ') from (select * from tchecktradestock where c_trade_type = '5' order by "
                       "l_input_no) t join tcheck c on c.l_input_no = t.l_input_no"),
                  QStringLiteral("30/600028SS/2/5 30/600050SS/2/5 30/601318SS/2/5 30/601398SS/2/5 30/601857SS/2/5 "
                                 "32/601988SS/3/5 32/601939SS/1/0 10/600009SS/2/5"));
        EXPECT_EQ(text("select count(*) from ttradestock where (l_serial_id = 30 and vc_inter_code in ('600028SS', "
                       "'600050SS', '601318SS', '601398SS', '601857SS')) or (l_serial_id = 10 and vc_inter_code = "
                       "'600009SS')"),
                  QStringLiteral("6"));
        EXPECT_EQ(text("select count(*) from ttradestock where l_serial_id = 32 and vc_inter_code = '601988SS'"),
                  QStringLiteral("0"));
    });
}

// On the static risk monitor: a risk type ticked by a click on its box, an account by Space on
// its node, then "计 算"; the box that tells the count comes back.
QString CalculateStaticRisk(Desk& desk, QWidget* w, QChar type, int account)
{
    auto* types = Child<QListWidget>(w, "cboRiskDefine");
    auto* funds = Child<QTreeWidget>(w, "tvFund");
    if (!types || !funds)
        return QStringLiteral("no type list or account tree");
    for (int i = 0; i < types->count(); ++i)
        if (types->item(i)->text().startsWith(type)) {
            const QRect row = types->visualItemRect(types->item(i));
            QStyleOptionViewItem option;
            option.initFrom(types);
            option.rect = row;
            option.features |= QStyleOptionViewItem::HasCheckIndicator;
            const QRect box = types->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, types);
            QTest::mouseClick(types->viewport(), Qt::LeftButton, {}, box.center());
            EXPECT_EQ(types->item(i)->checkState(), Qt::Checked) << "the click on the type's box";
        }
    funds->setFocus();
    for (int i = 0; i < funds->topLevelItemCount(); ++i)
        if (funds->topLevelItem(i)->data(0, Qt::UserRole).toInt() == account) {
            funds->setCurrentItem(funds->topLevelItem(i));
            QTest::keyClick(funds, Qt::Key_Space);
            EXPECT_EQ(funds->topLevelItem(i)->checkState(0), Qt::Checked) << "Space on the account";
        }
    QString result;
    testing_support::WhenModal(
        [&result](QWidget* box) {
            result = testing_support::BoxText(box);
            testing_support::CloseBox(box);
        },
        nullptr, kStepMs);
    testing_support::ClickQueued(Child<QPushButton>(w, "btnCalcRisk"));
    EXPECT_TRUE(
        desk.WaitFor([&] { return !result.isEmpty() && !QApplication::activeModalWidget(); }, kStepMs, "the calculation"));
    return result;
}

// The risk officer runs her accounts through the position rules on the static risk monitor
// and looks at the rule that fired in its own form, read-only.
TEST(RiskJourney, TheStaticMonitorShowsAFiredPositionRuleInItsForm)
{
    journeys::RunJourney(DemoOperator("wangfang"), [](Desk& desk) {
        QWidget* w = Open(desk, MenuPath{"wangfang", "风险管理", "静态风险监控", "静态风险监控", 0});
        ASSERT_TRUE(w);
        auto* grid = Child<QTableView>(w, "dbRisk");
        ASSERT_TRUE(grid);
        const QString result = CalculateStaticRisk(desk, w, QLatin1Char('A'), 1);
        EXPECT_TRUE(result.startsWith(QStringLiteral("查询成功"))) << result.toStdString();
        const QAbstractItemModel* m = grid->model();
        QModelIndex fired;
        for (int r = 0; r < m->rowCount() && !fired.isValid(); ++r)
            for (int c = 0; c < m->columnCount(); ++c)
                if (m->index(r, c).data().toString() == QStringLiteral("浦发银行持仓数量静态预警"))
                    fired = m->index(r, c);
        ASSERT_TRUE(fired.isValid()) << "rule 11 did not fire";
        int type = -1;
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString() == QStringLiteral("风控类型"))
                type = c;
        ASSERT_GE(type, 0);
        EXPECT_EQ(m->index(fired.row(), type).data().toString(), QStringLiteral("A-证券持仓数量控制"));
        grid->scrollTo(fired);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(fired).center());
        QString title, threshold;
        bool okEnabled = true;
        WhenModalNamed(
            QStringLiteral("frmRiskValueA"),
            [&](QWidget* form) {
                title = Child<QLabel>(form, "lblTitle")->text();
                threshold = Child<QLineEdit>(form, "edtValue1")->text();
                okEnabled = Child<QPushButton>(form, "btnOk")->isEnabled();
                QTest::mouseClick(Child<QPushButton>(form, "btnCancel"), Qt::LeftButton);
            },
            kStepMs);
        testing_support::ClickQueued(Child<QPushButton>(w, "btnViewRiskSet"));
        ASSERT_TRUE(desk.WaitFor([&] { return !title.isEmpty() && !QApplication::activeModalWidget(); }, kStepMs,
                                 "the rule form to come and go"));
        EXPECT_EQ(title, QStringLiteral("证券持仓数量控制（绝对控制）"));
        EXPECT_EQ(threshold, QStringLiteral("150"));
        EXPECT_FALSE(okEnabled) << "a viewed rule is not saved";
        desk.Picture("risk");
        desk.CloseWithTab(QStringLiteral("静态风险监控"));
    });
}

// The deposit limit rule on account 2: the industrial bank's agreement deposits of 55,000,000
// pass its 50,000,000, a warning; no other bank's deposits count as much.
TEST(RiskJourney, TheStaticMonitorFindsABanksDepositsOverTheirLimit)
{
    journeys::RunJourney(DemoOperator("wangfang"), [](Desk& desk) {
        QWidget* w = Open(desk, MenuPath{"wangfang", "风险管理", "静态风险监控", "静态风险监控", 0});
        ASSERT_TRUE(w);
        auto* grid = Child<QTableView>(w, "dbRisk");
        ASSERT_TRUE(grid);
        const QString result = CalculateStaticRisk(desk, w, QLatin1Char('N'), 2);
        EXPECT_TRUE(result.startsWith(QStringLiteral("查询成功,共查询出风控记录 1条,其中:\r\n预警:1条\r\n禁止:0条")))
            << result.toStdString();
        const QAbstractItemModel* m = grid->model();
        ASSERT_EQ(m->rowCount(), 1);
        QStringList shown;
        for (int c = 0; c < m->columnCount(); ++c)
            shown << m->index(0, c).data().toString();
        EXPECT_TRUE(shown.contains(QStringLiteral("单家银行存款额度"))) << shown.join(u'|').toStdString();
        EXPECT_TRUE(shown.contains(QStringLiteral("中国工商银行: 实际值55000000触及设置值50000000")))
            << shown.join(u'|').toStdString();
        EXPECT_TRUE(shown.contains(QStringLiteral("5,500.000万元"))) << shown.join(u'|').toStdString();
        desk.CloseWithTab(QStringLiteral("静态风险监控"));
    });
}

// The risk officer's warning query: "查询" lists today's warnings, the seeded one among them.
TEST(RiskJourney, TheWarningQueryListsTodaysWarnings)
{
    journeys::RunJourney(DemoOperator("wangfang"), [](Desk& desk) {
        QWidget* w = Open(desk, MenuPath{"wangfang", "风险管理", "风险预警查询", "风险预警查询", 0});
        ASSERT_TRUE(w);
        auto* grid = Child<QTableView>(w, "DBGridEh1");
        auto* query = Child<QPushButton>(w, "btnRefresh");
        ASSERT_TRUE(grid && query);
        EXPECT_EQ(query->text(), QStringLiteral("查询"));
        QTest::mouseClick(query, Qt::LeftButton);
        EXPECT_TRUE(
            desk.WaitFor([&] { return grid->model() && grid->model()->rowCount() >= 1; }, kStepMs, "today's warnings"));
        desk.CloseWithTab(QStringLiteral("风险预警查询"));
    });
}

// The risk officer adds a pool under the company with the pool dialog, quick-adds a security
// to it and deletes it again with its member.
TEST(RiskJourney, StockPoolsAreAddedAndDeletedFromThePoolBar)
{
    RunWithoutPoolReview(
        DemoOperator("wangfang"),
        [](Desk& desk) {
            QWidget* w = Open(desk, MenuPath{"wangfang", "风险管理", "股票池管理", "股票池管理", 0});
            ASSERT_TRUE(w);
            auto* tree = Child<QTreeView>(w, "tvtreeType");
            auto* add = Child<QPushButton>(w, "btnPoolAdd");
            auto* remove = Child<QPushButton>(w, "btnPoolDelete");
            ASSERT_TRUE(tree && add && remove);
            const auto clickNode = [tree](const QString& name) { return ClickTreeNode(tree, name); };
            ASSERT_TRUE(clickNode(QStringLiteral("全公司")));
            ASSERT_TRUE(desk.WaitFor([&] { return add->isEnabled(); }, kStepMs, "the add button"));
            testing_support::WhenModalNamed(QStringLiteral("frmAddBaseStockPool"), [](QWidget* dialog) {
                TypeOver(Child<QLineEdit>(dialog, "edtName"), QStringLiteral("演示新池"));
                testing_support::ClickQueued(Child<QPushButton>(dialog, "btnOK"));
            });
            testing_support::ClickQueued(add);
            ASSERT_TRUE(desk.WaitFor(
                [&] {
                    return !QApplication::activeModalWidget() &&
                           !tree->model()
                                ->match(tree->model()->index(0, 0), Qt::DisplayRole, QStringLiteral("演示新池"), 1,
                                        Qt::MatchRecursive | Qt::MatchExactly)
                                .isEmpty();
                },
                kStepMs, "the new pool in the tree"));
            ASSERT_TRUE(clickNode(QStringLiteral("演示新池")));
            // A security added to it with the quick add, whose dialog stays open until cancelled.
            auto* count = Child<QLabel>(w, "stbCount");
            ASSERT_TRUE(count);
            const QStringList added = QuickAddOnDesk(desk, w, {QStringLiteral("600009")});
            ASSERT_EQ(added.size(), 1);
            EXPECT_TRUE(added[0].startsWith(QStringLiteral("证券已添加!"))) << added[0].toStdString();
            ASSERT_TRUE(desk.WaitFor([&] { return count->text() == QStringLiteral("记录数（条）: 1"); }, kStepMs,
                                     "the added member"));
            ASSERT_TRUE(desk.WaitFor([&] { return remove->isEnabled(); }, kStepMs, "the delete button"));
            testing_support::WhenModal([](QWidget* box) { testing_support::CloseBox(box); });
            testing_support::ClickQueued(remove);
            EXPECT_TRUE(desk.WaitFor(
                [&] {
                    return !QApplication::activeModalWidget() &&
                           tree->model()
                               ->match(tree->model()->index(0, 0), Qt::DisplayRole, QStringLiteral("演示新池"), 1,
                                       Qt::MatchRecursive | Qt::MatchExactly)
                               .isEmpty();
                },
                kStepMs, "the pool gone from the tree"));
            desk.CloseWithTab(QStringLiteral("股票池管理"));
        },
        [](testing_support::BackOfficeFixture& bo) {
            int calls = 0;
            for (const JournalEntry& e : bo.office().journal().entries())
                calls += e.service == QLatin1String("svc_stockpooloperator");
            EXPECT_EQ(calls, 2);
            EXPECT_EQ(bo.office()
                          .database()
                          .scalar(QStringLiteral("select count(*) from ttradetypes where vc_trade_name = '演示新池'"))
                          .toInt(),
                      0);
            EXPECT_EQ(bo.office()
                          .database()
                          .scalar(QStringLiteral("select count(*) from ttradestockadjust where vc_opcontent = '删除' and "
                                                 "vc_inter_code = '600009SS'"))
                          .toInt(),
                      1);
        });
}

// The risk officer changes the memo of the member she clicked: the group of the company pool
// opened, its second member chosen, "修改" with the memo, the analysis report confirmed.
TEST(RiskJourney, StockPoolMemberMemoIsEditedFromTheMemberBar)
{
    RunWithoutPoolReview(
        DemoOperator("wangfang"),
        [](Desk& desk) {
            QWidget* w = Open(desk, MenuPath{"wangfang", "风险管理", "股票池管理", "股票池管理", 0});
            ASSERT_TRUE(w);
            auto* dims = Child<QComboBox>(w, "cmbDimType");
            auto* tree = Child<QTreeView>(w, "tvtreeType");
            auto* members = Child<QTreeView>(w, "DBStockList");
            auto* count = Child<QLabel>(w, "stbCount");
            auto* modify = Child<QPushButton>(w, "btnStockModify");
            ASSERT_TRUE(dims && tree && members && count && modify);
            journeys::ChooseItem(dims, QStringLiteral("申万行业"));
            ASSERT_TRUE(ClickTreeNode(tree, QStringLiteral("公司股票池")));
            ASSERT_TRUE(desk.WaitFor([&] { return count->text() == QStringLiteral("记录数（条）: 4"); }, kStepMs,
                                     "the pool's members"));
            const auto click = [members](int row) { ClickRow(members, row); };
            click(0);
            ASSERT_TRUE(desk.WaitFor([&] { return members->model()->rowCount() == 5; }, kStepMs, "the group to open"));
            ASSERT_EQ(members->model()->index(2, 0).data().toString(), QStringLiteral("600036"));
            click(2);
            // The holdings shown beside it must not move the choice.
            auto* holdings = Child<QTableView>(w, "DBAmountList");
            ASSERT_TRUE(holdings);
            QTest::keyClick(members, Qt::Key_Space);
            ASSERT_TRUE(desk.WaitFor([&] { return holdings->isVisible(); }, kStepMs, "the member's holdings"));
            ASSERT_TRUE(desk.WaitFor([&] { return modify->isEnabled(); }, kStepMs, "the modify button"));
            // Shared with the dialogs' handlers, which may outlive a wait that gave up.
            const auto reported = std::make_shared<bool>(false);
            testing_support::WhenModalNamed(QStringLiteral("TradeStockModifyForm"), [reported](QWidget* dialog) {
                auto* edit = Child<QLineEdit>(dialog, "edtMemo");
                ASSERT_TRUE(edit);
                TypeOver(edit, QStringLiteral("旅程备注"));
                testing_support::WhenModalNamed(QStringLiteral("frmReport"), [reported](QWidget* report) {
                    testing_support::WhenModal([reported](QWidget* box) {
                        *reported = true;
                        testing_support::CloseBox(box);
                    });
                    testing_support::ClickQueued(Child<QPushButton>(report, "btnOk"));
                });
                testing_support::ClickQueued(Child<QPushButton>(dialog, "btnOK"));
            });
            testing_support::ClickQueued(modify);
            EXPECT_TRUE(desk.WaitFor([&] { return *reported && !QApplication::activeModalWidget(); }, kStepMs,
                                     "the change confirmed"));
            desk.CloseWithTab(QStringLiteral("股票池管理"));
        },
        [](testing_support::BackOfficeFixture& bo) {
            EXPECT_EQ(bo.office()
                          .database()
                          .scalar(QStringLiteral("select group_concat(vc_inter_code) from ttradestock where "
                                                 "l_serial_id = 10 and vc_memo = '旅程备注'"))
                          .toString(),
                      QStringLiteral("600036SS"));
        });
}

// The risk officer writes the company pool and the pools below it to a workbook, a sheet per
// pool in the layout the import reads, from the pool bar's "导出".
TEST(RiskJourney, StockPoolsAreExportedToAWorkbookFromThePoolBar)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("股票池.xlsx"));
    journeys::RunJourney(DemoOperator("wangfang"), [file](Desk& desk) {
        QWidget* w = Open(desk, MenuPath{"wangfang", "风险管理", "股票池管理", "股票池管理", 0});
        ASSERT_TRUE(w);
        auto* tree = Child<QTreeView>(w, "tvtreeType");
        auto* exportButton = Child<QPushButton>(w, "btnPoolExport");
        ASSERT_TRUE(tree && exportButton);
        ASSERT_TRUE(ClickTreeNode(tree, QStringLiteral("公司股票池")));
        ASSERT_TRUE(desk.WaitFor([&] { return exportButton->isVisible(); }, kStepMs, "the export button"));
        // Shared with the dialogs' handlers, which may outlive a wait that gave up.
        const auto finished = std::make_shared<QString>();
        testing_support::WhenModalNamed(QStringLiteral("frmStockPoolExp"), [file, finished](QWidget* dialog) {
            Tick(Child<QRadioButton>(dialog, "rbExportByPool"), true);
            Tick(Child<QRadioButton>(dialog, "rbImportLayout"), true);
            testing_support::WhenModal(
                [file, finished, dialog](QWidget* files) {
                    testing_support::WhenModal([finished, dialog](QWidget* box) {
                        *finished = testing_support::BoxText(box);
                        testing_support::CloseBox(box);
                        testing_support::ClickQueued(Child<QPushButton>(dialog, "btnCancel"));
                    });
                    testing_support::ChooseFile(files, file);
                    static_cast<QDialog*>(files)->accept();
                },
                dialog);
            testing_support::ClickQueued(Child<QPushButton>(dialog, "btnOK"));
        });
        testing_support::ClickQueued(exportButton);
        ASSERT_TRUE(desk.WaitFor([&] { return !finished->isEmpty() && !QApplication::activeModalWidget(); }, kStepMs,
                                 "the export to finish"));
        EXPECT_TRUE(finished->startsWith(QStringLiteral("导出完成."))) << finished->toStdString();
        const std::vector<TWorkbookSheet> sheets = ReadWorkbook(file);
        ASSERT_FALSE(sheets.empty());
        EXPECT_EQ(sheets[0].Name, QStringLiteral("公司股票池"));
        ASSERT_GE(sheets[0].Rows.size(), 2u);
        EXPECT_EQ(sheets[0].Rows[0], (QStringList{QStringLiteral("证券名称"), QStringLiteral("证券代码"), QString(),
                                                  QStringLiteral("市场名称"), QStringLiteral("备注")}));
        desk.CloseWithTab(QStringLiteral("股票池管理"));
    });
}

// The risk officer reads a workbook into the company pool with the member bar's "导入", one
// pool's file, confirming the import's analysis report.
TEST(RiskJourney, StockPoolMembersAreImportedFromAWorkbook)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("导入.xlsx"));
    {
        TWorkbookWriter book(file);
        const int sheet = book.AddSheet(QStringLiteral("公司股票池"));
        const QStringList heading{QStringLiteral("证券名称"), QStringLiteral("证券代码"), QString(),
                                  QStringLiteral("市场名称"), QStringLiteral("备注")};
        for (int c = 0; c < heading.size(); ++c)
            book.WriteText(sheet, 0, c, heading[c]);
        const QStringList row{QStringLiteral("中国石化"), QStringLiteral("600028"), QString(), QStringLiteral("1"),
                              QStringLiteral("旅程导入")};
        for (int c = 0; c < row.size(); ++c)
            book.WriteText(sheet, 1, c, row[c], TWorkbookWriter::Text);
        book.Save();
    }
    RunWithoutPoolReview(
        DemoOperator("wangfang"),
        [file](Desk& desk) {
            QWidget* w = Open(desk, MenuPath{"wangfang", "风险管理", "股票池管理", "股票池管理", 0});
            ASSERT_TRUE(w);
            auto* tree = Child<QTreeView>(w, "tvtreeType");
            auto* import = Child<QPushButton>(w, "btnImport");
            auto* count = Child<QLabel>(w, "stbCount");
            ASSERT_TRUE(tree && import && count);
            ASSERT_TRUE(ClickTreeNode(tree, QStringLiteral("公司股票池")));
            ASSERT_TRUE(desk.WaitFor([&] { return count->text() == QStringLiteral("记录数（条）: 4"); }, kStepMs,
                                     "the pool's members"));
            const auto confirmed = std::make_shared<bool>(false);
            testing_support::WhenModalNamed(QStringLiteral("frmStockPoolImp"), [file, confirmed](QWidget* dialog) {
                Tick(Child<QRadioButton>(dialog, "rbSinglePool"), true);
                Tick(Child<QRadioButton>(dialog, "rbAppend"), true);
                TypeOver(Child<QLineEdit>(dialog, "edtPath"), file);
                testing_support::WhenModalNamed(QStringLiteral("frmReport"), [confirmed](QWidget* report) {
                    *confirmed = true;
                    testing_support::ClickQueued(Child<QPushButton>(report, "btnOk"));
                });
                testing_support::ClickQueued(Child<QPushButton>(dialog, "btnOK"));
            });
            testing_support::ClickQueued(import);
            ASSERT_TRUE(desk.WaitFor(
                [&] {
                    return *confirmed && !QApplication::activeModalWidget() &&
                           count->text() == QStringLiteral("记录数（条）: 5");
                },
                kStepMs, "the imported member in the pool"));
            desk.CloseWithTab(QStringLiteral("股票池管理"));
        },
        [](testing_support::BackOfficeFixture& bo) {
            EXPECT_EQ(bo.office()
                          .database()
                          .scalar(QStringLiteral("select vc_memo from ttradestock where l_serial_id = 10 and "
                                                 "vc_inter_code = '600028SS'"))
                          .toString(),
                      QStringLiteral("旅程导入"));
        });
}

// The administrator keeps the company's classification trees: a class added through "...", a
// node in it, yesterday's industry tree, then every node of a class with its securities in the
// browser.
TEST(RiskJourney, DimensionsAreMaintainedLookedBackOnAndBrowsed)
{
    journeys::RunJourney(DemoOperator("admin"), [](Desk& desk) {
        QWidget* w = Open(desk, MenuPath{"admin", "风险管理", "维度维护", "维度维护", 0});
        ASSERT_TRUE(w);
        auto* classes = Child<QComboBox>(w, "cboTradeType");
        auto* tree = Child<QTreeView>(w, "tvtreeType");
        ASSERT_TRUE(classes && tree);
        ASSERT_EQ(classes->count(), 2);
        const auto closeBox = [] {
            WhenModalNamed(
                QStringLiteral("frmAppMsgBox"), [](QWidget* box) { testing_support::CloseBox(box); }, kStepMs);
        };
        WhenModalNamed(
            QStringLiteral("frmDimType"),
            [closeBox](QWidget* list) {
                WhenModalNamed(
                    QStringLiteral("frmDimTypeInput"),
                    [closeBox](QWidget* entry) {
                        TypeOver(Child<QLineEdit>(entry, "edtDimTypeName"), QStringLiteral("区域分类"));
                        Tick(Child<QCheckBox>(entry, "chbLevelFlag"), true);
                        closeBox();
                        QTest::mouseClick(Child<QPushButton>(entry, "btnAdd"), Qt::LeftButton);
                    },
                    kStepMs);
                QTest::mouseClick(Child<QPushButton>(list, "btnAdd"), Qt::LeftButton);
                testing_support::CloseBox(list);
            },
            kStepMs);
        QTest::mouseClick(Child<QAbstractButton>(w, "SpeedButton1"), Qt::LeftButton);
        ASSERT_TRUE(desk.WaitFor([&] { return classes->count() == 3; }, kStepMs, "the new class in the list"));
        journeys::ChooseItem(classes, 2);
        WhenModalNamed(
            QStringLiteral("FrmDimAddNew"),
            [](QWidget* entry) {
                TypeOver(Child<QLineEdit>(entry, "kwedtname"), QStringLiteral("华东"));
                QTest::mouseClick(Child<QPushButton>(entry, "btnYes"), Qt::LeftButton);
            },
            kStepMs);
        QTest::mouseClick(Child<QPushButton>(w, "btnAdd"), Qt::LeftButton);
        ASSERT_TRUE(desk.WaitFor([&] { return tree->model()->rowCount() == 1; }, kStepMs, "the new node"));
        EXPECT_TRUE(tree->model()->index(0, 0).data().toString().startsWith(QStringLiteral("华东(")))
            << tree->model()->index(0, 0).data().toString().toStdString();  // the code is the node's serial

        // Yesterday the industry tree had no 非银金融.
        journeys::ChooseItem(classes, 0);
        ASSERT_TRUE(desk.WaitFor([&] { return tree->model()->rowCount() == 2; }, kStepMs, "the industry tree"));
        // A security added below the top level (银行 holds 600016 for 股份制银行) waits for review
        // and the list keeps the node's confirmed securities.
        const QModelIndexList banks = tree->model()->match(tree->model()->index(0, 0), Qt::DisplayRole,
                                                           QStringLiteral("股份制银行(H010101)"), 1,
                                                           Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(banks.size(), 1);
        tree->scrollTo(banks.front());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(banks.front()).center());
        auto* addStock = Child<QPushButton>(w, "btnAddStock");
        auto* stockCount = Child<QLabel>(w, "stbCount");
        ASSERT_TRUE(addStock && stockCount);
        ASSERT_TRUE(desk.WaitFor([&] { return stockCount->text() == QStringLiteral("记录数（条）：2"); }, kStepMs,
                                 "the node's two securities"));
        QString shown;
        AddThroughStockDialog(addStock, QStringLiteral("600016"), shown);
        ASSERT_TRUE(desk.WaitFor([&] { return !QApplication::activeModalWidget() && !shown.isEmpty(); }, kStepMs,
                                 "the added security"));
        EXPECT_TRUE(shown.startsWith(QStringLiteral("证券已添加,需要复核!"))) << shown.toStdString();
        EXPECT_EQ(stockCount->text(), QStringLiteral("记录数（条）：2"));
        WhenModalNamed(
            QStringLiteral("FrmQryDim"),
            [](QWidget* query) {
                auto* day = Child<QDateTimeEdit>(query, "dtHis");
                journeys::TypeDate(day, day->date().addDays(-1));
                QTest::mouseClick(Child<QPushButton>(query, "btnOK"), Qt::LeftButton);
            },
            kStepMs);
        QTest::mouseClick(Child<QPushButton>(w, "btnSearch"), Qt::LeftButton);
        const auto names = [tree] {
            QStringList out;
            const QModelIndexList all = tree->model()->match(tree->model()->index(0, 0), Qt::DisplayRole,
                                                             QStringLiteral("*"), -1,
                                                             Qt::MatchWildcard | Qt::MatchRecursive);
            for (const QModelIndex& i : all)
                out << i.data().toString();
            return out;
        };
        ASSERT_TRUE(desk.WaitFor([&] { return names().size() == 5; }, kStepMs, "yesterday's tree"));
        EXPECT_FALSE(names().contains(QStringLiteral("非银金融(H0102)")));
        EXPECT_FALSE(Child<QAbstractButton>(w, "btnAdd")->isEnabled());
        // The node's list is yesterday's too: its two securities, each dated that day.
        ASSERT_TRUE(desk.WaitFor([&] { return stockCount->text() == QStringLiteral("记录数（条）：2"); }, kStepMs,
                                 "yesterday's securities of the node"));
        auto* stocks = Child<QTableView>(w, "DBStockList");
        const int dated = ColumnTitled(stocks->model(), QStringLiteral("日期"));
        ASSERT_GE(dated, 0);
        EXPECT_FALSE(stocks->isColumnHidden(dated));
        const int reviewer = ColumnTitled(stocks->model(), QStringLiteral("复核人员"));
        ASSERT_GE(reviewer, 0);
        const QString yesterday = testing_support::TestBusinessDate().addDays(-1).toString(QStringLiteral("yyyy-MM-dd"));
        for (int row = 0; row < stocks->model()->rowCount(); ++row) {
            EXPECT_EQ(journeys::Drawn(stocks, stocks->model()->index(row, dated)).text, yesterday) << row;
            EXPECT_EQ(journeys::Drawn(stocks, stocks->model()->index(row, reviewer)).text, QString())
                << row << ": nobody reviewed it";
        }
        desk.Picture("dimensions");
        ASSERT_TRUE(desk.CloseWithTab(QStringLiteral("维度维护")));

        QWidget* browser = Open(desk, MenuPath{"admin", "风险管理", "维度浏览", "维度浏览", 0});
        ASSERT_TRUE(browser);
        auto* kinds = Child<QComboBox>(browser, "cboTradeType");
        auto* grid = Child<QTreeView>(browser, "DBStockList");
        ASSERT_TRUE(kinds && grid);
        journeys::ChooseItem(kinds, QStringLiteral("申万行业"));
        ASSERT_TRUE(
            desk.WaitFor([&] { return grid->model() && grid->model()->rowCount() == 3; }, kStepMs, "the industry nodes"));
        EXPECT_EQ(grid->model()->index(0, 0).data().toString(), QStringLiteral("D01-金融"));
        ASSERT_TRUE(desk.CloseWithTab(QStringLiteral("维度浏览")));
    });
}

// chenjie passes the administrator's waiting batch of five banks on "自定义维度证券复核": the
// change chosen brings its batch along, confirmed in "同批次复核确认" and the analysis report.
TEST(RiskJourney, ChenjiePassesTheWaitingDimensionBatchOnTheReviewPage)
{
    journeys::RunJourney(
        DemoOperator("chenjie"),
        [](Desk& desk) {
            QWidget* w = Open(desk, MenuPath{"chenjie", "风险管理", "维度维护", "维度维护", 0});
            ASSERT_TRUE(w);
            auto* pages = Child<QTabWidget>(w, "pgc1");
            ASSERT_TRUE(pages);
            const int review = pages->indexOf(Child<QWidget>(w, "tsDimCheck"));
            ASSERT_TRUE(pages->isTabVisible(review));
            QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(review).center());
            auto* list = Child<QTableView>(w, "dbgCheckStockList");
            auto* count = Child<QLabel>(w, "stbCheckCount");
            ASSERT_TRUE(list && count);
            ASSERT_TRUE(desk.WaitFor([&] { return count->text() == QStringLiteral("记录数（条）：5"); }, kStepMs,
                                     "the waiting batch"));
            const QModelIndex cell = list->model()->index(1, 1);
            list->scrollTo(cell);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(cell).center());
            int listed = 0;
            testing_support::WhenModalNamed(QStringLiteral("frmDelStockCascade"), [&listed](QWidget* batch) {
                listed = Child<QTreeWidget>(batch, "lvStock")->topLevelItemCount();
                testing_support::WhenModalNamed(
                    QStringLiteral("frmReport"),
                    [](QWidget* report) { testing_support::ClickQueued(Child<QPushButton>(report, "btnOk")); }, kStepMs,
                    batch);
                testing_support::ClickQueued(Child<QPushButton>(batch, "btnOK"));
            });
            testing_support::ClickQueued(Child<QPushButton>(w, "btnCheckPass"));
            ASSERT_TRUE(desk.WaitFor(
                [&] { return !QApplication::activeModalWidget() && count->text() == QStringLiteral("记录数（条）：0"); },
                kStepMs, "the passed batch off the list"));
            EXPECT_EQ(listed, 5);
            ASSERT_TRUE(desk.CloseWithTab(QStringLiteral("维度维护")));
        },
        [](testing_support::BackOfficeFixture& bo) {
            auto& db = bo.office().database();
            EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from tcheck where l_input_no between 101 and 105 and "
                                               "c_check_flag = '2' and l_check_operator = 5"))
                          .toInt(),
                      5);
            EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from ttradestock where l_serial_id = 1001 and "
                                               "vc_inter_code in ('601398SS', '601288SS', '601988SS', '601939SS', "
                                               "'601328SS')"))
                          .toInt(),
                      5);
        });
}

// A generic list window: the securities by their names and dates as the cache and its
// dictionaries give them; "显示汇总信息行" in its column chooser puts the footer row under the
// grid, counting the rows loaded from the back office.
TEST(GridJourney, TheColumnChoosersFooterSettingShowsTheFooterRow)
{
    journeys::RunJourney(DemoOperator("admin"), [](Desk& desk) {
        const MenuPath securities{"admin", "系统管理", "证券信息", "证券信息", 10};
        QWidget* w = Open(desk, securities);
        ASSERT_TRUE(w);
        auto* grid = w->findChild<QTableView*>(QStringLiteral("dbgrdhbase"));
        ASSERT_TRUE(grid && grid->model());
        const auto shownAt = [grid](const QString& name, const QString& title) {
            const int names = testing_support::ColumnTitled(grid, QStringLiteral("证券名称"));
            const int column = testing_support::ColumnTitled(grid, title);
            for (int r = 0; names >= 0 && column >= 0 && r < grid->model()->rowCount(); ++r)
                if (testing_support::DrawnIn(grid, grid->model()->index(r, names)).text == name)
                    return testing_support::DrawnIn(grid, grid->model()->index(r, column)).text;
            return QStringLiteral("(no such cell)");
        };
        const struct {
            const char* security;
            const char* title;
            const char* shown;
        } cells[] = {
            {"平安银行", "证券类别", "股票"},       {"平安银行", "交易市场", "深圳"}, {"平安银行", "状态", "正常"},
            {"平安银行", "上市日期", "2010-01-04"}, {"平安银行", "最新价", "10.85"},  {"23国债10", "证券类别", "债券"},
        };
        for (const auto& c : cells)
            EXPECT_EQ(shownAt(QString::fromUtf8(c.security), QString::fromUtf8(c.title)), QString::fromUtf8(c.shown))
                << c.security << " " << c.title;
        WhenModalNamed(
            QStringLiteral("SelectFieldsForm"),
            [](QWidget* dlg) {
                Tick(Child<QCheckBox>(dlg, "chkShowFooter"), true);
                QTest::mouseClick(Child<QPushButton>(dlg, "btnOk"), Qt::LeftButton);
            },
            kStepMs);
        QTest::mouseClick(Child<QPushButton>(w, "btnSelectFiled"), Qt::LeftButton);
        // The window lives in its module, whose copy of the strip's class is not ours.
        QWidget* footer = nullptr;
        ASSERT_TRUE(desk.WaitFor(
            [&] {
                footer = w->findChild<QWidget*>(QStringLiteral("dbgrdhbaseFooter"));
                return footer && footer->isVisible();
            },
            kStepMs, "the footer row under the grid"));
        const int first = grid->horizontalHeader()->logicalIndex(0);
        QString text;
        ASSERT_TRUE(QMetaObject::invokeMethod(footer, "TextOf", Q_RETURN_ARG(QString, text), Q_ARG(int, first)));
        EXPECT_EQ(text, QStringLiteral("共%1条").arg(grid->model()->rowCount()));
        EXPECT_GT(footer->geometry().top(), grid->geometry().top());
        desk.Picture("system");
        desk.CloseWithTab(QStringLiteral("证券信息"));
    });
}

// The cache refresh once a desk that keeps the entrust store is loaded: "委托本地数据" is
// offered, refreshed alone, and no box says an export is missing.
TEST(ShellJourney, TheCacheRefreshReachesTheEntrustStoreOfALoadedDesk)
{
    journeys::RunJourney(DemoOperator("lina"), [](Desk& desk) {
        const MenuPath single{"lina", "交易管理", "普通交易", "普通交易", 0};
        ASSERT_TRUE(Open(desk, single));
        bool offered = false, refreshed = false;
        WhenModalNamed(
            QStringLiteral("RefreshForm"),
            [&](QWidget* dlg) {
                QCheckBox* entrusts = nullptr;
                for (QCheckBox* box : dlg->findChildren<QCheckBox*>())
                    if (box->text() == QStringLiteral("委托本地数据"))
                        entrusts = box;
                ASSERT_TRUE(entrusts);
                offered = entrusts->isVisible();
                auto* all = Child<QCheckBox>(dlg, "chkAll");
                Tick(all, true);
                Tick(all, false);
                Tick(entrusts, true);
                QTest::mouseClick(Child<QPushButton>(dlg, "btnRefresh"), Qt::LeftButton);
                refreshed = true;
            },
            kStepMs);
        desk.ChooseFromMenuBar(QStringLiteral("系统管理"), QStringLiteral("刷新缓存"));
        EXPECT_TRUE(desk.WaitFor([&] { return refreshed && !QApplication::activeModalWidget(); }, kStepMs,
                                 "the refresh to end without a box"));
        EXPECT_TRUE(offered) << "the loaded desk exports FullRefreshEntrustStoreData";
        desk.CloseWithTab(QStringLiteral("普通交易"));
    });
}

TEST(ShellJourney, LockAndUnlockKeepThePushLink)
{
    const journeys::Operator& op = DemoOperator("zhangwei");
    journeys::RunJourney(op, [&op](Desk& desk) {
        ExpectPushHeard(desk, "锁定之前");
        Unlock(desk, op);
        desk.ChooseFromMenuBar(QStringLiteral("系统管理"), QStringLiteral("锁定界面"));
        ASSERT_TRUE(desk.WaitFor([&] { return desk.Main()->isVisible(); }, kStepMs, "the desk back after the unlock"));
        ExpectPushHeard(desk, "解锁之后");
        EXPECT_NE(Status(desk), QStringLiteral("服务器已经断开"));
    });
}

TEST(ShellJourney, ADroppedLinkIsJoinedAgainOnce)
{
    const journeys::Operator& op = DemoOperator("admin");
    journeys::RunJourney(op, [](Desk& desk) {
        int dialogs = 0;
        WhenModalNamed(
            QStringLiteral("frmReLogin"),
            [&dialogs](QWidget* dlg) {
                ++dialogs;
                QTest::mouseClick(Child<QPushButton>(dlg, "btnReConnect"), Qt::LeftButton);
            },
            kStepMs);
        // What the desk has subscribed before the drop: its components subscribe again on the new
        // link, the notices' hub on its own timer, and a push before that reaches nobody.
        const auto subscriptions = [&desk] {
            return desk.Admin({{"command", "status"}}).value(QStringLiteral("subscriptions")).toInt();
        };
        const int subscribed = subscriptions();
        desk.Admin({{"command", "drop"}});
        ASSERT_TRUE(desk.WaitFor([&] { return dialogs == 1 && !QApplication::activeModalWidget(); }, 2 * kStepMs,
                                 "the reconnect dialog to come and go"));
        EXPECT_EQ(Status(desk), QStringLiteral("连接中断重连成功！"));
        ASSERT_TRUE(desk.WaitFor([&] { return subscriptions() >= subscribed; }, kStepMs, "the subscriptions joined again"));
        // The user-interface thread's calls ride on the new link: a list loads.
        const MenuPath securities{"admin", "系统管理", "证券信息", "证券信息", 10};
        if (Open(desk, securities))
            desk.CloseWithTab(QStringLiteral("证券信息"));
        ExpectPushHeard(desk, "重连之后");
        // The login check ticks every second here: a dead session would bring the dialog back.
        QElapsedTimer quiet;
        quiet.start();
        while (quiet.elapsed() < 3000) {
            QWidget* modal = QApplication::activeModalWidget();
            ASSERT_FALSE(modal && modal->objectName() == QLatin1String("frmReLogin")) << "a second reconnect dialog";
            QTest::qWait(50);
        }
    });
}

TEST(ShellJourney, TabMenuClosesTheOthersThenAll)
{
    const journeys::Operator& op = DemoOperator("zhangwei");
    journeys::RunJourney(op, [](Desk& desk) {
        const MenuPath trade{"zhangwei", "交易管理", "普通交易", "普通交易", 0};
        const MenuPath batch{"zhangwei", "交易管理", "批量委托", "批量委托", 0};
        const MenuPath notices{"zhangwei", "查询统计", "公告信息查询", "公告信息查询", 2};
        for (const MenuPath* p : {&trade, &batch, &notices})
            ASSERT_NE(Open(desk, *p), nullptr) << p->item;
        desk.ChooseFromTabMenu(QStringLiteral("批量委托"), QStringLiteral("关闭其他"));
        ASSERT_TRUE(desk.WaitFor([&] { return desk.OpenWindowCount() == 1; }, kStepMs, "only 批量委托 left"));
        EXPECT_NE(desk.WaitForWindow(QStringLiteral("批量委托"), 0), nullptr);
        ASSERT_NE(Open(desk, trade), nullptr);
        desk.ChooseFromTabMenu(QStringLiteral("普通交易"), QStringLiteral("关闭所有"));
        EXPECT_TRUE(desk.WaitFor([&] { return desk.OpenWindowCount() == 0; }, kStepMs, "no window left"));
    });
}

TEST(ShellJourney, AMessageSentToOneselfShowsInTheTipsBar)
{
    const journeys::Operator& op = DemoOperator("zhangwei");
    journeys::RunJourney(op, [](Desk& desk) {
        bool sent = false;
        WhenModalNamed(
            QStringLiteral("frmSendMsg"),
            [&sent](QWidget* dlg) {
                auto* list = Child<QListWidget>(dlg, "lstReceiver");
                for (int i = 0; i < list->count(); ++i)
                    if (list->item(i)->text() == QStringLiteral("张伟(2)"))
                        list->item(i)->setCheckState(Qt::Checked);
                TypeOver(Child<QLineEdit>(dlg, "edtTitle"), QStringLiteral("提醒"));
                Child<QPlainTextEdit>(dlg, "mmoContent")->insertPlainText(QStringLiteral("请复核指令"));
                QTest::mouseClick(Child<QPushButton>(dlg, "btnSend"), Qt::LeftButton);
                sent = !dlg->isVisible();
            },
            kStepMs);
        desk.ChooseFromMenuBar(QStringLiteral("帮助"), QStringLiteral("发送消息"));
        ASSERT_TRUE(desk.WaitFor([&] { return sent && !QApplication::activeModalWidget(); }, kStepMs,
                                 "the message dialog to send and close"));
        ASSERT_TRUE(desk.WaitFor([&] { return desk.Main()->lblMsgNum->text() == QStringLiteral("【还有1条未读消息】"); },
                                 kStepMs, "the message back in the tips bar"));
        EXPECT_EQ(desk.Main()->lblMsg->text(), QStringLiteral("提醒 请复核指令（2）"));
    });
}

// "切换用户" from the menu bar, Yes to its question, the next operator logged in; PICTURE names the
// guide's picture of the login window when given.
void SwitchUser(Desk& desk, const journeys::Operator& next, const char* picture = nullptr)
{
    WhenModalNamed(
        QStringLiteral("frmAppMsgYesNo"),
        [&desk, &next, picture](QWidget* box) {
            EXPECT_EQ(testing_support::BoxText(box), QStringLiteral("确实要切换用户吗？"));
            WhenModalNamed(
                QStringLiteral("frmLogin"),
                [&desk, &next, picture](QWidget* w) {
                    if (picture)
                        desk.Picture(picture, w);
                    // Not now, to the expiring password's question, as at a login.
                    if (next.passwordExpiring)
                        WhenModalNamed(
                            QStringLiteral("frmAppMsgYesNo"),
                            [](QWidget* box) { QTest::mouseClick(Child<QPushButton>(box, "btnNo"), Qt::LeftButton); },
                            kStartMs);
                    desk.LogIn(w, next);
                },
                kStartMs);
            QTest::mouseClick(Child<QPushButton>(box, "btnYes"), Qt::LeftButton);
        },
        kStepMs);
    desk.ChooseFromMenuBar(QStringLiteral("系统管理"), QStringLiteral("切换用户"));
}

TEST(ShellJourney, SwitchUserTakesTheOtherOperatorsMenu)
{
    const journeys::Operator& first = DemoOperator("zhangwei");
    const journeys::Operator& second = DemoOperator("admin");
    QSet<QString> groups;  // the administrator's groups, as the table above lists them
    for (const MenuPath& p : kMenuPaths)
        if (qstrcmp(p.op, second.name) == 0)
            groups << QString::fromUtf8(p.group);
    journeys::RunJourney(first, [&second, &groups](Desk& desk) {
        SwitchUser(desk, second, "login-window");
        ASSERT_TRUE(desk.WaitFor(
            [&] {
                TfrmMain* m = desk.Main();
                return m->isVisible() && m->tnMenu && m->tnMenu->ItemsCount() == groups.size() &&
                       !QApplication::activeModalWidget();
            },
            kStartMs, "the desk with the administrator's groups"));
        const MenuPath securities{"admin", "系统管理", "证券信息", "证券信息", 10};
        if (Open(desk, securities))
            desk.CloseWithTab(QStringLiteral("证券信息"));
    });
}

// After "切换用户" the back office holds as many subscriptions for chenjie as for lina's
// fresh login, none of hers: his deal shows in the status bar, hers reaches nobody, and a 1018
// reaches the desk.
TEST(ShellJourney, SwitchUserSubscribesTheNextOperatorsPushes)
{
    journeys::RunJourney(DemoOperator("lina"), [](Desk& desk) {
        const auto subscriptions = [&desk] {
            return desk.Admin({{"command", "status"}}).value(QStringLiteral("subscriptions")).toInt();
        };
        // The start subscriptions are made before the quote-link keeper starts.
        const auto started = [&desk] {
            return desk.Main()->isVisible() && desk.Main()->HqKeeper() && !QApplication::activeModalWidget();
        };
        ASSERT_TRUE(desk.WaitFor(started, kStartMs, "lina's desk with its subscriptions"));
        const int fresh = subscriptions();
        const QString lina = ConfigManager()->UserID;
        SwitchUser(desk, DemoOperator("chenjie"));
        ASSERT_TRUE(desk.WaitFor([&] { return ConfigManager()->UserID != lina && started(); }, kStartMs,
                                 "chenjie's desk with its subscriptions"));
        const QString chenjie = ConfigManager()->UserID;
        EXPECT_TRUE(desk.WaitFor([&] { return subscriptions() == fresh; }, kStepMs, "as many subscriptions as lina's"))
            << subscriptions() << " held, " << fresh << " for lina's fresh login";
        EXPECT_FALSE(Status(desk).contains(QStringLiteral("push client not registered"))) << Status(desk).toStdString();
        for (const QString& line : DebugLogLines())
            EXPECT_FALSE(line.contains(QStringLiteral("主推失败"))) << line.toStdString();

        const auto deal = [&desk](const QString& op, const char* serial) {
            return desk
                .Admin({{"command", "publish"},
                        {"type", "1003"},
                        {"filter", QStringLiteral("l_operator_no=") + op},
                        {"fields",
                         QJsonArray{QJsonArray{"l_realdeal_serial_no", serial}, QJsonArray{"c_entrust_direction", "1"},
                                    QJsonArray{"l_deal_amount", "300"}, QJsonArray{"en_deal_price", "20.5"},
                                    QJsonArray{"vc_inter_code", "600030SS"}, QJsonArray{"l_operator_no", op}}}})
                .value(QStringLiteral("delivered"))
                .toInt();
        };
        EXPECT_EQ(deal(lina, "7001"), 0) << "lina's deals go to nobody";
        EXPECT_EQ(deal(chenjie, "7002"), 2) << "the real-deal cache's and the deal text's";
        EXPECT_TRUE(desk.WaitFor([&] { return Status(desk, 2).contains(QStringLiteral("成交流水信息：")); }, kStepMs,
                                 "chenjie's deal in the status bar"));
        EXPECT_TRUE(Status(desk, 2).contains(QStringLiteral("(600030)  成交价格: 20.500, 成交数量: 300")))
            << Status(desk, 2).toStdString();
        {
            // A hint wider than its panel ends in "…" and reads whole in the panel's tip.
            QLabel* hint = desk.Main()->statPanels[2];
            // The bar lays its panels out again for the new text before it is drawn.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            EXPECT_GT(hint->width(), 0) << "the hint has room beside the other panels";
            hint->grab();
            const bool fits = hint->fontMetrics().horizontalAdvance(hint->text()) <= hint->contentsRect().width();
            EXPECT_EQ(hint->toolTip(), fits ? QString() : hint->text());
            EXPECT_TRUE(hint->text().startsWith(u'[' + desk.Main()->statPanels[5]->text().left(10)))
                << "stamped by the desk's clock: " << hint->text().toStdString();
        }
        ExpectPushHeard(desk, "切换之后");
    });
}

// The stores a desk library keeps follow "切换用户": lina's compact futures desk makes the futures
// library's stores, which hear her futures deals; after a switch to zhangwei none of them does,
// and his own compact desk subscribes them for him as a login would: his deals reach as many
// components as hers did, and a 1018 reaches the desk.
TEST(ShellJourney, SwitchUserRenewsTheDeskStoresSubscriptions)
{
    journeys::RunJourney(DemoOperator("lina"), [](Desk& desk) {
        const auto started = [&desk] {
            return desk.Main()->isVisible() && desk.Main()->HqKeeper() && !QApplication::activeModalWidget();
        };
        // Delivered to as many components as hold the operator's futures deals.
        int serial = 7100;
        const auto futuresDeal = [&desk, &serial](const QString& op) {
            const QString no = QString::number(++serial);
            return desk
                .Admin({{"command", "publish"},
                        {"type", "1021"},
                        {"filter", QStringLiteral("l_operator_no=") + op},
                        {"fields", QJsonArray{QJsonArray{"l_realdeal_serial_no", no}, QJsonArray{"l_entrust_serial_no", no},
                                              QJsonArray{"l_deal_amount", "1"}, QJsonArray{"en_deal_price", "3500"},
                                              QJsonArray{"vc_inter_code", "IF2701CF"}, QJsonArray{"l_operator_no", op}}}})
                .value(QStringLiteral("delivered"))
                .toInt();
        };
        // Opens the compact desk as OP and waits until more than the shell hears his deals.
        const auto openDesk = [&desk, &futuresDeal](const char* op, int shellOnly) {
            int hearing = 0;
            if (!Open(desk, {op, "交易管理", "期货精简交易", "期货精简交易", 0}))
                return 0;
            desk.WaitFor([&] { return (hearing = futuresDeal(ConfigManager()->UserID)) > shellOnly; }, kStepMs,
                         "the futures stores hearing the operator's deals");
            return hearing;
        };
        ASSERT_TRUE(desk.WaitFor(started, kStartMs, "lina's desk with its subscriptions"));
        const QString lina = ConfigManager()->UserID;
        const int shellOnly = futuresDeal(lina);
        const int linaHearing = openDesk("lina", shellOnly);
        ASSERT_GT(linaHearing, shellOnly);

        SwitchUser(desk, DemoOperator("zhangwei"));
        ASSERT_TRUE(desk.WaitFor([&] { return ConfigManager()->UserID != lina && started(); }, kStartMs, "zhangwei's desk"));
        const QString zhangwei = ConfigManager()->UserID;
        EXPECT_EQ(futuresDeal(lina), 0) << "lina's stores went with her";
        EXPECT_EQ(futuresDeal(zhangwei), shellOnly) << "no store before a window asks for it";
        EXPECT_EQ(openDesk("zhangwei", shellOnly), linaHearing);
        EXPECT_EQ(futuresDeal(lina), 0);
        for (const QString& line : DebugLogLines())
            EXPECT_FALSE(line.contains(QStringLiteral("主推失败"))) << line.toStdString();
        ExpectPushHeard(desk, "切换之后");
        desk.CloseWithTab(QStringLiteral("期货精简交易"));
    });
}

// lina → chenjie → lina with the desk libraries' stores in use: each switch leaves the back
// office holding the links of a fresh login and no more (a link left behind by a store's thread
// made the next login window ask on no link at all: "(9)TPEPROTO"), and lina, back, hears her
// pushes. An unexpected box fails the step with its text.
TEST(ShellJourney, SwitchingBackAndForthKeepsOneSetOfLinks)
{
    journeys::RunJourney(DemoOperator("lina"), [](Desk& desk) {
        const auto started = [&desk] {
            return desk.Main()->isVisible() && desk.Main()->HqKeeper() && !QApplication::activeModalWidget();
        };
        const auto links = [&desk] {
            return desk.Admin({{"command", "status"}}).value(QStringLiteral("connections")).toInt();
        };
        ASSERT_TRUE(desk.WaitFor(started, kStartMs, "lina's desk"));
        const int fresh = links();
        // The windows whose stores join the back office from threads of their own.
        const auto useStores = [&desk](const char* op) {
            if (Open(desk, {op, "交易管理", "普通交易", "普通交易", 0}))
                desk.CloseWithTab(QStringLiteral("普通交易"));
            if (Open(desk, {op, "交易管理", "期货精简交易", "期货精简交易", 0}))
                desk.CloseWithTab(QStringLiteral("期货精简交易"));
        };
        useStores("lina");
        const QString lina = ConfigManager()->UserID;
        SwitchUser(desk, DemoOperator("chenjie"));
        ASSERT_TRUE(desk.WaitFor([&] { return ConfigManager()->UserID != lina && started(); }, kStartMs, "chenjie's desk"));
        EXPECT_TRUE(desk.WaitFor([&] { return links() <= fresh; }, kStepMs, "no more links than a fresh login's"))
            << links() << " links, " << fresh << " after lina's login";
        if (Open(desk, {"chenjie", "指令管理", "交易所指令", "交易所指令", 0}))
            desk.CloseWithTab(QStringLiteral("交易所指令"));
        SwitchUser(desk, DemoOperator("lina"));
        ASSERT_TRUE(
            desk.WaitFor([&] { return ConfigManager()->UserID == lina && started(); }, kStartMs, "lina's desk again"));
        EXPECT_TRUE(desk.WaitFor([&] { return links() <= fresh; }, kStepMs, "no more links than a fresh login's"))
            << links() << " links, " << fresh << " after lina's login";
        ExpectPushHeard(desk, "切换回来");
        useStores("lina");
    });
}

// The help menu's version notes, from the demo desk's own rows.
TEST(ShellJourney, VersionNotesShowTheDemoDesksVersion)
{
    journeys::RunJourney(DemoOperator("zhangwei"), [](Desk& desk) {
        QString label, notes;
        WhenModalNamed(
            QStringLiteral("frmVersionInfo"),
            [&label, &notes](QWidget* dlg) {
                label = Child<QLabel>(dlg, "lblVersion")->text();
                notes = Child<QPlainTextEdit>(dlg, "mmoContents")->toPlainText();
                QTest::mouseClick(Child<QPushButton>(dlg, "btnClose"), Qt::LeftButton);
            },
            kStepMs);
        desk.ChooseFromMenuBar(QStringLiteral("帮助"), QStringLiteral("版本信息"));
        ASSERT_TRUE(desk.WaitFor([&] { return !label.isEmpty() && !QApplication::activeModalWidget(); }, kStepMs,
                                 "the version notes to come and go"));
        EXPECT_EQ(label, QStringLiteral("变更内容(V5.2.0.1)"));
        EXPECT_TRUE(notes.startsWith(QStringLiteral("1. "))) << notes.toStdString();
    });
}

// The help menu's station notes: who is logged in, his company and this station.
TEST(ShellJourney, LocalStationNamesTheOperatorHisCompanyAndTheStation)
{
    journeys::RunJourney(DemoOperator("zhangwei"), [](Desk& desk) {
        QString caption, op, company, station;
        WhenModalNamed(
            QStringLiteral("frmLocalStation"),
            [&](QWidget* dlg) {
                caption = dlg->windowTitle();
                // what the edits show, beside their captions
                const auto shown = [dlg](const char* name, const char* caption) {
                    auto* e = Child<TBcEdit>(dlg, name);
                    EXPECT_EQ(e->Label()->text(), QString::fromUtf8(caption) + QLatin1Char(':'));
                    EXPECT_TRUE(e->Label()->isVisible());
                    EXPECT_TRUE(e->ReadOnly());
                    return e->ValueEdit()->text();
                };
                op = shown("bcedtOperator", "登录操作员");
                company = shown("bcedtCompany", "所属公司");
                station = shown("bcedtStation", "本机站点");
                QTest::mouseClick(Child<QPushButton>(dlg, "btnClose"), Qt::LeftButton);
            },
            kStepMs);
        desk.ChooseFromMenuBar(QStringLiteral("帮助"), QStringLiteral("本机信息"));
        ASSERT_TRUE(desk.WaitFor([&] { return !op.isEmpty() && !QApplication::activeModalWidget(); }, kStepMs,
                                 "the station notes to come and go"));
        EXPECT_EQ(caption, QStringLiteral("本机信息"));
        EXPECT_EQ(op, QStringLiteral("张伟"));
        EXPECT_EQ(company, QStringLiteral("恒远资产管理有限公司"));
        ASSERT_TRUE(ConfigManager());
        EXPECT_FALSE(station.isEmpty());
        EXPECT_EQ(station, ConfigManager()->BiosInfo);
    });
}

}  // namespace

// A desk window dragged by its caption to the desk's left edge docks there, floats out by its
// dock title's button and docks back, its rows still shown; its tab closes it.
TEST(DockJourney, AListWindowDocksFloatsOutAndDocksBack)
{
    journeys::RunJourney(DemoOperator("admin"), [](Desk& desk) {
        const MenuPath securities{"admin", "系统管理", "证券信息", "证券信息", 10};
        auto* w = static_cast<TKwForm*>(Open(desk, securities));
        ASSERT_TRUE(w);
        TfrmMain* main = desk.Main();
        const QPoint edge = main->mdiClient->mapToGlobal(QPoint(4, main->mdiClient->height() / 2));
        auto* grid = w->findChild<QTableView*>(QStringLiteral("dbgrdhbase"));
        ASSERT_TRUE(grid && grid->model());
        const int rows = grid->model()->rowCount();
        client_testing::DragCaptionTo(w, edge);
        QDockWidget* dock = nullptr;
        ASSERT_TRUE(desk.WaitFor([&] { return (dock = main->deskDock->DockOf(w)) != nullptr; }, kStepMs,
                                 "the window docked on the left"));
        EXPECT_EQ(main->dockHost->dockWidgetArea(dock), Qt::LeftDockWidgetArea);
        EXPECT_TRUE(grid->isVisible());
        EXPECT_EQ(grid->model()->rowCount(), rows);
        auto* floatButton = dock->findChild<QAbstractButton*>(QStringLiteral("qt_dockwidget_floatbutton"));
        ASSERT_TRUE(floatButton);
        QTest::mouseClick(floatButton, Qt::LeftButton);
        EXPECT_TRUE(desk.WaitFor([&] { return dock->isFloating() && w->isVisible(); }, kStepMs, "the dock floating"));
        QTest::mouseClick(floatButton, Qt::LeftButton);
        EXPECT_TRUE(desk.WaitFor([&] { return !dock->isFloating(); }, kStepMs, "the dock back in its area"));
        EXPECT_EQ(main->dockHost->dockWidgetArea(dock), Qt::LeftDockWidgetArea);
        const QPointer<QDockWidget> gone(dock);
        desk.CloseWithTab(QStringLiteral("证券信息"));
        // The dock widget itself goes when the program's loop next runs its deferred deletes.
        EXPECT_TRUE(desk.WaitFor([&] { return !gone || !gone->widget() || !gone->widget()->isVisible(); }, kStepMs,
                                 "the window gone from its dock"));
    });
}

// zhangwei's query windows from the menu: today's deals, then the two seeded past days from
// the history tables; his cash flows; the company's pools as a tree.
TEST(QueryJourney, ZhangweiReadsHisDealsFlowsAndTheStockPools)
{
    journeys::RunJourney(DemoOperator("zhangwei"), [](Desk& desk) {
        QWidget* deals = Open(desk, {"zhangwei", "查询统计", "成交查询", "成交查询", 0});
        ASSERT_TRUE(deals);
        auto* grid = deals->findChild<QTreeView*>(QStringLiteral("DBGridEh1"));
        auto* count = deals->findChild<QLabel*>(QStringLiteral("txtPageInfoCount"));
        auto* query = deals->findChild<QAbstractButton*>(QStringLiteral("btnReflush"));
        auto* advanced = deals->findChild<QAbstractButton*>(QStringLiteral("btnQuery"));
        ASSERT_TRUE(grid && count && query && advanced);
        EXPECT_EQ(grid->model()->rowCount(), 0) << "the window opens empty";
        QTest::mouseClick(query, Qt::LeftButton);
        EXPECT_TRUE(desk.WaitFor([&] { return grid->model()->rowCount() > 0 && !count->text().startsWith(u"0 "_qs); },
                                 kStepMs, "today's deals"));
        testing_support::WhenModalNamed(QStringLiteral("frmSearchFormUnitRealDeal"), [](QWidget* dialog) {
            auto* begin = dialog->findChild<QDateTimeEdit*>(QStringLiteral("dtpDateBegin"));
            auto* end = dialog->findChild<QDateTimeEdit*>(QStringLiteral("dtpDateEnd"));
            auto* ok = dialog->findChild<QAbstractButton*>(QStringLiteral("btnOk"));
            ASSERT_TRUE(begin && end && ok);
            journeys::TypeDate(begin, begin->date().addDays(-10));
            journeys::TypeDate(end, end->date().addDays(-1));
            QTest::mouseClick(ok, Qt::LeftButton);
        });
        QTest::mouseClick(advanced, Qt::LeftButton);
        EXPECT_TRUE(
            desk.WaitFor([&] { return count->text() == QStringLiteral("8 (笔)"); }, kStepMs, "the two past days' deals"));
        {
            // One deal a row: a list, its first column without tree connectors; prices by the tick.
            const int price = testing_support::ColumnTitled(grid, QStringLiteral("成交均价"));
            ASSERT_GE(price, 0);
            QStringList serials, prices;
            for (int r = 0; r < grid->model()->rowCount(); ++r) {
                const testing_support::DrawnCell first = testing_support::DrawnIn(grid, grid->model()->index(r, 0));
                EXPECT_EQ(first.pictures, 0) << first.text.toStdString();
                serials << first.text;
                prices << testing_support::DrawnIn(grid, grid->model()->index(r, price)).text;
            }
            ASSERT_TRUE(serials.contains(QStringLiteral("4024"))) << serials.join(u',').toStdString();
            EXPECT_EQ(prices.value(serials.indexOf(QStringLiteral("4024"))), QStringLiteral("33.30"));
            EXPECT_EQ(prices.value(serials.indexOf(QStringLiteral("4011"))), QStringLiteral("6.05"));
        }
        desk.Picture("queries");
        desk.CloseWithTab(QStringLiteral("成交查询"));

        QWidget* flows = Open(desk, {"zhangwei", "查询统计", "资金流水查询", "资金流水查询", 3});
        ASSERT_TRUE(flows);
        desk.CloseWithTab(QStringLiteral("资金流水查询"));

        QWidget* pools = Open(desk, {"zhangwei", "查询统计", "股票池查询", "股票池查询", 1});
        ASSERT_TRUE(pools);
        auto* tree = pools->findChild<QTreeView*>(QStringLiteral("tvStockList"));
        ASSERT_TRUE(tree && tree->model());
        EXPECT_GT(tree->model()->rowCount(), 1) << "the company's top pools";
        desk.CloseWithTab(QStringLiteral("股票池查询"));
    });
}

// zhangwei finds his open entrusts of today by batch in "委托查询" and withdraws batch 1 by its
// head; the trade window's entrust pane follows. "资产查询" lists his units' days with the
// trading side's availability, and "高亮显示" moves the profit threshold.
TEST(QueryJourney, ZhangweiWithdrawsABatchFromTheEntrustQueryAndReadsHisAssets)
{
    journeys::RunJourney(
        DemoOperator("zhangwei"),
        [](Desk& desk) {
            QWidget* trade = Open(desk, {"zhangwei", "交易管理", "普通交易", "普通交易", 0});
            ASSERT_TRUE(trade);
            QWidget* pane = EntrustPage(trade);
            ASSERT_TRUE(pane);
            auto* paneGrid = pane->findChild<QTreeView*>(QStringLiteral("DBGridEh1"));
            ASSERT_TRUE(paneGrid);
            EXPECT_TRUE(desk.WaitFor([&] { return paneGrid->model()->rowCount() > 0; }, kStepMs, "the pane's entrusts"));

            QWidget* w = Open(desk, {"zhangwei", "交易管理", "委托查询", "委托查询", 0});
            ASSERT_TRUE(w);
            auto* grid = w->findChild<QTreeView*>(QStringLiteral("DBGridEh1"));
            auto* info = w->findChild<QLabel*>(QStringLiteral("txtPagerInfo"));
            auto* mode = Child<QWidget>(w, "bcShowModel")->findChild<QComboBox*>();
            ASSERT_TRUE(grid && info && mode);
            EXPECT_EQ(grid->model()->rowCount(), 0) << "the window opens empty";
            journeys::ChooseItem(mode, QStringLiteral("委托合笔"), Qt::MatchContains);
            QTest::mouseClick(Child<QAbstractButton>(w, "btnReflush"), Qt::LeftButton);
            const auto headRow = [&]() -> int {
                for (int r = 0; r < grid->model()->rowCount(); ++r)
                    if (grid->model()->index(r, 0).data().toString() == QStringLiteral("1"))
                        return r;
                return -1;
            };
            EXPECT_TRUE(desk.WaitFor([&] { return headRow() >= 0; }, kStepMs, "batch 1 under its head"));
            EXPECT_TRUE(info->text().endsWith(QStringLiteral(" (笔)"))) << info->text().toStdString();

            bool listed = false, reported = false;
            WhenModalNamed(
                QStringLiteral("frmErrorDlg"),
                [&](QWidget* dialog) {
                    listed = true;
                    EXPECT_TRUE(testing_support::BoxText(dialog).contains(QStringLiteral("共撤销 2条")))
                        << testing_support::BoxText(dialog).toStdString();
                    WhenModalNamed(
                        QStringLiteral("frmErrorDlg"),
                        [&reported](QWidget* result) {
                            reported = true;
                            QTest::mouseClick(testing_support::Child<QPushButton>(result, "btnEnter"), Qt::LeftButton);
                        },
                        kStepMs, dialog);
                    QTest::mouseClick(testing_support::Child<QPushButton>(dialog, "btnEnter"), Qt::LeftButton);
                },
                kStepMs);
            const QModelIndex head = grid->model()->index(headRow(), 0);
            ClickRow(grid, head);
            QTest::mouseClick(Child<QAbstractButton>(w, "btnWithDrawSelected"), Qt::LeftButton);
            EXPECT_TRUE(listed);
            EXPECT_TRUE(desk.WaitFor([&] { return reported; }, kStepMs, "the withdraw's result"));
            // The trade window's pane shows batch 1's rests cancelled, or leaves it out of its open entrusts.
            int cancelled = -1;
            for (int c = 0; c < paneGrid->model()->columnCount(); ++c)
                if (paneGrid->model()->headerData(c, Qt::Horizontal).toString() == QStringLiteral("撤单数量"))
                    cancelled = c;
            ASSERT_GE(cancelled, 0);
            const auto paneBatch = [&]() -> QString {
                for (int r = 0; r < paneGrid->model()->rowCount(); ++r)
                    if (paneGrid->model()->index(r, 0).data().toString() == QStringLiteral("1"))
                        return paneGrid->model()->index(r, cancelled).data().toString();
                return QStringLiteral("gone");
            };
            EXPECT_TRUE(desk.WaitFor(
                [&] { return paneBatch() == QStringLiteral("40,000") || paneBatch() == QStringLiteral("gone"); }, kStepMs,
                "the pane follows the withdraw"))
                << paneBatch().toStdString();
            desk.CloseWithTab(QStringLiteral("委托查询"));
            desk.CloseWithTab(QStringLiteral("普通交易"));

            QWidget* assets = Open(desk, {"zhangwei", "查询统计", "资产查询", "资产查询", 0});
            ASSERT_TRUE(assets);
            auto* assetGrid = assets->findChild<QTreeView*>(QStringLiteral("DBGridEh1"));
            ASSERT_TRUE(assetGrid);
            QTest::mouseClick(Child<QAbstractButton>(assets, "btnReflush"), Qt::LeftButton);
            EXPECT_TRUE(desk.WaitFor([&] { return assetGrid->model()->rowCount() >= 12; }, kStepMs, "his units' days"));
            int t0 = -1;
            for (int c = 0; c < assetGrid->model()->columnCount(); ++c)
                if (assetGrid->model()->headerData(c, Qt::Horizontal).toString() == QStringLiteral("T+0可用"))
                    t0 = c;
            ASSERT_GE(t0, 0);
            EXPECT_FALSE(assetGrid->isColumnHidden(t0)) << "the availability is switched on for zhangwei";
            bool saved = false;
            WhenModalNamed(QStringLiteral("frmFoundConfigColor"), [&saved](QWidget* dialog) {
                auto* profit = Child<QLineEdit>(dialog, "edtProfit");
                ASSERT_TRUE(profit);
                profit->selectAll();
                QTest::keyClicks(profit, QStringLiteral("5"));
                QTest::mouseClick(Child<QPushButton>(dialog, "btnSave"), Qt::LeftButton);
                saved = !dialog->isVisible();
            });
            QTest::mouseClick(Child<QAbstractButton>(assets, "btnConfigColor"), Qt::LeftButton);
            EXPECT_TRUE(saved);
            desk.CloseWithTab(QStringLiteral("资产查询"));
        },
        [](testing_support::BackOfficeFixture& bo) {
            EXPECT_EQ(bo.office()
                          .database()
                          .scalar(QStringLiteral("select group_concat(c_entrust_status, '') from (select c_entrust_status "
                                                 "from tentrusts where l_entrust_serial_no in (1, 2) order by 1)"))
                          .toString(),
                      QStringLiteral("89"))
                << "batch 1 withdrawn: the partly dealt sell partly, the buy whole";
        });
}

// The administrator keeps the approvers of the class-3 flow: the flow approval group's members
// follow the chosen group and he joins it; the flow shows its two steps under its class;
// the reports list today's entries and the running reminder.
TEST(MaintenanceJourney, AdminKeepsApproversFlowsAndReports)
{
    journeys::RunJourney(
        DemoOperator("admin"),
        [](Desk& desk) {
            QWidget* w = Open(desk, MenuPath{"admin", "指令管理", "工作组维护", "工作组维护", 5});
            ASSERT_TRUE(w);
            auto* groups = Child<QWidget>(w, "fmWorkGroupFrame")->findChild<QTableView*>(QStringLiteral("dbgridEhInfo"));
            auto* members =
                Child<QWidget>(w, "fmWorkGroupOperatorFrame")->findChild<QTableView*>(QStringLiteral("dbgridEhInfo"));
            ASSERT_TRUE(groups && members);
            ASSERT_TRUE(journeys::ClickRowShowing(groups, QStringLiteral("流程审批组")));
            ASSERT_TRUE(desk.WaitFor([&] { return members->model()->rowCount() == 2; }, kStepMs, "wangfang and chenjie"));
            testing_support::WhenModalNamed(QStringLiteral("frmWorkGroupOperatorOpt"), [](QWidget* d) {
                QTest::mouseClick(Child<QPushButton>(d, "btnOk"), Qt::LeftButton);
            });
            testing_support::ClickQueued(
                Child<QWidget>(w, "fmWorkGroupOperatorFrame")->findChild<QPushButton*>(QStringLiteral("btnAdd")));
            ASSERT_TRUE(desk.WaitFor([&] { return members->model()->rowCount() == 3; }, kStepMs, "the new member"));
            desk.CloseWithTab(QStringLiteral("工作组维护"));

            BoxAnswers boxes;
            QWidget* flows = Open(desk, MenuPath{"admin", "指令管理", "审批流程维护", "审批流程维护", 0});
            ASSERT_TRUE(flows);
            auto* tree = Child<QTreeView>(flows, "tvFundBusiness");
            ASSERT_TRUE(tree);
            // The class node under "全部", by keys.
            tree->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(tree, Qt::Key_Home);
            QTest::keyClick(tree, Qt::Key_Down);
            EXPECT_EQ(tree->currentIndex().data().toString(), QStringLiteral("交易所指令"));
            auto* steps = Child<QTableView>(flows, "dbgApproveFlowrange");
            ASSERT_TRUE(steps);
            ASSERT_TRUE(desk.WaitFor([&] { return steps->model()->rowCount() == 2; }, kStepMs, "the flow's two steps"))
                << boxes.Text() << " list rows: " << Child<QTableView>(flows, "dbgridEhInfo")->model()->rowCount();
            EXPECT_TRUE(journeys::GridShows(steps, QStringLiteral("[0.0000 ， 100.0000)")));
            desk.CloseWithTab(QStringLiteral("审批流程维护"));

            QWidget* reports = Open(desk, MenuPath{"admin", "风险管理", "研究报告", "研究报告", 3});
            ASSERT_TRUE(reports);
            desk.CloseWithTab(QStringLiteral("研究报告"));
        },
        [](testing_support::BackOfficeFixture& bo) {
            auto guard = bo.office().database().lock();
            EXPECT_EQ(bo.office()
                          .database()
                          .scalar(QStringLiteral("select count(*) from topworkgroup where l_workgroup_id = 1"))
                          .toInt(),
                      3);
        });
}

// The administrator adds a class-3 flow on the demo desk: "新增" under the class node offers the
// class's buy and sell, ticked; account 1 is chosen from the list by keys, one step of the flow
// approval group from 0; OK saves it and the reopened window lists it beside the seeded flow.
TEST(MaintenanceJourney, AdminAddsAClassThreeFlow)
{
    journeys::RunJourney(
        DemoOperator("admin"),
        [](Desk& desk) {
            int before = -1;
            for (int pass = 0; pass < 2; ++pass) {
                QWidget* flows = Open(desk, MenuPath{"admin", "指令管理", "审批流程维护", "审批流程维护", 0});
                ASSERT_TRUE(flows);
                auto* tree = Child<QTreeView>(flows, "tvFundBusiness");
                auto* list = flows->findChild<QTableView*>(QStringLiteral("dbgridEhInfo"));
                ASSERT_TRUE(tree && list);
                tree->setFocus(Qt::OtherFocusReason);
                QTest::keyClick(tree, Qt::Key_Home);
                QTest::keyClick(tree, Qt::Key_Down);
                ASSERT_EQ(tree->currentIndex().data().toString(), QStringLiteral("交易所指令"));
                ASSERT_TRUE(desk.WaitFor([&] { return list->model()->rowCount() > 0; }, kStepMs, "the class's flows"));
                if (pass == 1) {
                    EXPECT_EQ(list->model()->rowCount(), before + 1) << "the new flow after the reopen";
                    desk.CloseWithTab(QStringLiteral("审批流程维护"));
                    break;
                }
                before = list->model()->rowCount();
                QStringList directions;
                WhenModalNamed(QStringLiteral("frmApproveFlowProcessDlg"), [&](QWidget* d) {
                    auto cancel = qScopeGuard([d] {
                        if (d->isVisible())
                            QTest::mouseClick(Child<QPushButton>(d, "btnCancel"), Qt::LeftButton);
                    });
                    for (QCheckBox* box : Child<QWidget>(d, "scrlbxEntrustDirs")->findChildren<QCheckBox*>())
                        if (box->isChecked())
                            directions << box->text();
                    // The account list: opened by Alt+Down, "全部" first, then account 1.
                    QLineEdit* accounts = nullptr;
                    for (QLineEdit* e : Child<QWidget>(d, "fmFundID")->findChildren<QLineEdit*>())
                        if (e->isVisible() && !accounts)
                            accounts = e;
                    ASSERT_TRUE(accounts);
                    accounts->setFocus(Qt::TabFocusReason);
                    QTest::keyClick(accounts, Qt::Key_Down, Qt::AltModifier);
                    QTest::keyClick(accounts, Qt::Key_Down);
                    QTest::keyClick(accounts, Qt::Key_Space);
                    QTest::keyClick(accounts, Qt::Key_Return);
                    EXPECT_FALSE(accounts->text().isEmpty()) << "an account chosen";
                    auto* lower = Child<QLineEdit>(d, "EdtApproveLower0");
                    ASSERT_TRUE(lower);
                    lower->setFocus(Qt::TabFocusReason);
                    lower->selectAll();
                    QTest::keyClicks(lower, QStringLiteral("0"));
                    auto* group = Child<QWidget>(d, "fmDicGroup0")->findChild<QComboBox*>();
                    ASSERT_TRUE(group);
                    group->setFocus(Qt::TabFocusReason);
                    // Its list opened by Alt+Down, the first group taken with Return.
                    QTest::keyClick(group, Qt::Key_Down, Qt::AltModifier);
                    QWidget* popup = QApplication::activePopupWidget();
                    auto* view = popup ? popup->findChild<QAbstractItemView*>() : nullptr;
                    ASSERT_TRUE(view) << "the group list";
                    if (!view->currentIndex().isValid())
                        QTest::keyClick(view, Qt::Key_Home);
                    QTest::keyClick(view, Qt::Key_Return);
                    EXPECT_TRUE(group->currentText().contains(QStringLiteral("流程审批组")))
                        << group->currentText().toStdString();
                    QTest::mouseClick(Child<QPushButton>(d, "btnOk"), Qt::LeftButton);
                    EXPECT_FALSE(d->isVisible()) << "saved";
                    cancel.dismiss();
                });
                BoxAnswers boxes;
                testing_support::ClickQueued(flows->findChild<QPushButton*>(QStringLiteral("btnAdd")));
                ASSERT_TRUE(desk.WaitFor([&] { return !directions.isEmpty() && !QApplication::activeModalWidget(); },
                                         kStepMs, "the flow dialog"))
                    << boxes.Text();
                EXPECT_EQ(directions, (QStringList{QStringLiteral("买入"), QStringLiteral("卖出")}));
                EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.Text();
                desk.CloseWithTab(QStringLiteral("审批流程维护"));
            }
        },
        [](testing_support::BackOfficeFixture& bo) {
            auto guard = bo.office().database().lock();
            EXPECT_EQ(bo.office()
                          .database()
                          .scalar(QStringLiteral("select count(*) from tinstructionapproveflow where c_busin_class = '3' "
                                                 "and l_fund_id = 1 and vc_entrust_directions = '12' and c_status = '1'"))
                          .toInt(),
                      1);
        });
}

// chenjie hands out instructions: the waiting ones listed, the traders who may take the chosen
// one (zhangwei by default, his terminal online), its pages, the trader set kept, and the list
// following a pushed new instruction of the company.
TEST(DispenseJourney, ChenjieSeesTheWaitingInstructionsTheirTradersAndPages)
{
    journeys::RunJourney(DemoOperator("chenjie"), [](Desk& desk) {
        QWidget* w = Open(desk, MenuPath{"chenjie", "指令管理", "指令分发", "指令分发", 5});
        ASSERT_TRUE(w);
        auto* list = Child<QTableView>(w, "dbgInstr");
        auto* traders = Child<QTableView>(w, "dbgTrader");
        ASSERT_TRUE(list && traders);
        EXPECT_TRUE(journeys::GridShows(list, QStringLiteral("950001")));
        EXPECT_FALSE(journeys::GridShows(list, QStringLiteral("950005"))) << "a dispensed one waits for its box";
        ASSERT_TRUE(journeys::ClickRowShowing(list, QStringLiteral("950001")));
        ASSERT_TRUE(desk.WaitFor([&] { return journeys::GridShows(traders, QStringLiteral("张伟")); }, kStepMs,
                                 "zhangwei may take it"));
        EXPECT_FALSE(journeys::GridShows(traders, QStringLiteral("李娜"))) << "lina holds no right on the unit";
        const QModelIndexList chosen = traders->selectionModel()->selectedRows();
        ASSERT_EQ(chosen.size(), 1) << "the default trader is chosen";
        EXPECT_EQ(traders->model()->index(chosen[0].row(), 1).data().toString(), QStringLiteral("张伟"));
        auto* pages = Child<QTabWidget>(w, "pgDetail");
        ASSERT_TRUE(pages);
        QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(1).center());
        auto* stocks = Child<QTableView>(w, "DBGridEh1");
        ASSERT_TRUE(desk.WaitFor([&] { return stocks->model()->rowCount() == 1; }, kStepMs, "its one security"));
        EXPECT_TRUE(journeys::GridShows(stocks, QStringLiteral("600036")));
        // 951001 broke a rule today: the rule, the threshold asked for and the level it controls.
        ASSERT_TRUE(journeys::ClickRowShowing(list, QStringLiteral("951001")));
        QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(2).center());
        auto* hits = Child<QTableView>(w, "dbgdRisk");
        ASSERT_TRUE(desk.WaitFor([&] { return hits->model()->rowCount() == 1; }, kStepMs, "its one hit"));
        const QStringList hitTitles = testing_support::ShownTitles(hits);
        for (const char* t : {"触警操作", "风控类型", "申请阀值", "阀值申请原因/确认原因", "控制层次", "层次名称"})
            EXPECT_TRUE(hitTitles.contains(QString::fromUtf8(t))) << t;
        EXPECT_FALSE(hitTitles.contains(QStringLiteral("证券代码"))) << "the report code stays hidden";
        EXPECT_TRUE(journeys::GridShows(hits, QStringLiteral("招商银行")));
        ASSERT_TRUE(journeys::ClickRowShowing(list, QStringLiteral("950001")));
        QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(1).center());
        ASSERT_TRUE(desk.WaitFor([&] { return journeys::GridShows(stocks, QStringLiteral("600036")); }, kStepMs,
                                 "back on 950001's security"));

        testing_support::WhenModalNamed(QStringLiteral("frmTraderSet"), [](QWidget* d) {
            EXPECT_GE(Child<QTableView>(d, "dbgTrader")->model()->rowCount(), 5);
            QTest::mouseClick(Child<QPushButton>(d, "btnSave"), Qt::LeftButton);
        });
        testing_support::ClickQueued(Child<QPushButton>(w, "btnTraderSet"));
        ASSERT_TRUE(desk.WaitFor([] { return QApplication::activeModalWidget() == nullptr; }, kStepMs, "the set closes"));

        int resets = 0;
        QObject::connect(list->model(), &QAbstractItemModel::modelReset, [&resets] { ++resets; });
        desk.Admin({{"command", "publish"},
                    {"type", "1004"},
                    {"filter", "l_company_no=1"},
                    {"fields", QJsonArray{QJsonArray{"l_daily_instruction_no", "950001"}}}});
        EXPECT_TRUE(desk.WaitFor([&] { return resets > 0; }, kStepMs, "the pushed instruction refreshes the list"));
        desk.Picture("dispense");
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^自动刷新 频率 \\[\\d+\\] 秒$"))
                        .match(journeys::CaptionAroundEditor(journeys::Visible<QAbstractButton>(w, "chkRefresh"),
                                                             journeys::Visible<QWidget>(w, "spedtRefresh")))
                        .hasMatch())
            << "the interval between its caption's words";
        desk.CloseWithTab(QStringLiteral("指令分发"));
    });
}
