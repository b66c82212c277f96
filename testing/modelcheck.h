#pragma once
// Qt's model checker over a model for as long as the object lives: every breach of the
// model rules it reports fails the running test (widget tests only: it needs Qt Test).
//
//   TKwDataSetModel model(&q);
//   TModelChecked checked(&model);

#include <QAbstractItemModelTester>
#include <QtGlobal>

class TModelChecked {
public:
    explicit TModelChecked(QAbstractItemModel* model);
    ~TModelChecked();
    TModelChecked(const TModelChecked&) = delete;
    TModelChecked& operator=(const TModelChecked&) = delete;

private:
    QtMessageHandler previous_;
    QAbstractItemModelTester tester_;
};
