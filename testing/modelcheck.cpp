/*
 * Turns the warnings of Qt's model tester into test failures through the process-wide message
 * handler, which the first live checker installs and the last one to go puts back.
 */
#include "testing/modelcheck.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <cstring>

namespace {

QtMessageHandler gPrevious = nullptr;
int gCheckers = 0;

void Report(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && context.category && std::strcmp(context.category, "qt.modeltest") == 0) {
        ADD_FAILURE() << "model check: " << message.toStdString();
        return;
    }
    if (gPrevious)
        gPrevious(type, context, message);
}

// The handler goes in before the tester's first checks, which run in its constructor.
QtMessageHandler Install()
{
    // Installing again for a second checker would make Report its own predecessor, and it would
    // then call itself without end.
    if (gCheckers++ == 0)
        gPrevious = qInstallMessageHandler(Report);
    return gPrevious;
}

}  // namespace

TModelChecked::TModelChecked(QAbstractItemModel* model)
    : previous_(Install()), tester_(model, QAbstractItemModelTester::FailureReportingMode::Warning)
{
}

TModelChecked::~TModelChecked()
{
    if (--gCheckers == 0)
        qInstallMessageHandler(previous_);
}
