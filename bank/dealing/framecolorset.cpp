/*
 * Turns a list of colour configurations into grid rows and keeps configurations, colours,
 * captions, swatches and buttons in parallel vectors, so one row index reaches all of them.
 * SetColorConfigures has to run first, since the other methods index what it builds. A later
 * change of colour, from a button, from code or from a reset, passes through SetColorAt, which
 * updates the vector and the widgets together.
 */
#include "bank/dealing/framecolorset.h"

#include "framework/data/common/memstoreinterface.h"
#include "orders/services/views/formunitcolorset.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace bank {

TFrameColorSet::TFrameColorSet(QWidget* Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("FrameColorSet"));
    // SetColorConfigures casts layout() to QGridLayout without a check, so the layout set here
    // must stay a grid.
    new QGridLayout(this);
    PickColor = [this](const QColor& Initial) { return QColorDialog::getColor(Initial, this); };
}

void TFrameColorSet::SetColorConfigures(const std::vector<RColorConfigure>& Rows)
{
    rows_ = Rows;
    auto* grid = static_cast<QGridLayout*>(layout());
    TMemStoreRef<IOperconfigure> config("Operconfigure");
    for (size_t i = 0; i < rows_.size(); ++i) {
        const RColorConfigure& r = rows_[i];
        // Starts as the default, so a missing settings store still leaves text that gives the
        // default colour.
        QString stored = QString::number(r.Default);
        if (config.get())
            config->ReadValue(r.Section, r.Key, QString::number(r.Default), stored);
        // A value that is not a number is read as a colour name.
        colours_.push_back(orders::TextToColor(stored, FromBgrValue(r.Default)));
        auto* caption = new QLabel(QString::number(i + 1) + QLatin1Char('.') + r.Caption, this);
        caption->setObjectName(QStringLiteral("lblColor%1").arg(i + 1));
        auto* swatch = new QLabel(this);
        swatch->setObjectName(QStringLiteral("stxColor%1").arg(i + 1));
        swatch->setMinimumSize(60, 18);
        swatch->setAutoFillBackground(true);
        auto* choose = new QPushButton(QStringLiteral("..."), this);
        choose->setObjectName(QStringLiteral("btnColor%1").arg(i + 1));
        choose->setFixedWidth(28);
        grid->addWidget(caption, int(i), 0);
        grid->addWidget(swatch, int(i), 1);
        grid->addWidget(choose, int(i), 2);
        captions_.push_back(caption);
        swatches_.push_back(swatch);
        buttons_.push_back(choose);
        connect(choose, &QPushButton::clicked, this, [this, i] {
            const QColor c = PickColor ? PickColor(colours_[i]) : QColor();
            if (c.isValid())
                SetColorAt(int(i), c);
        });
        // Runs after the pushes above because SetColorAt indexes the row's caption and swatch.
        SetColorAt(int(i), colours_[i]);
    }
}

void TFrameColorSet::SetColorAt(int Row, const QColor& Colour)
{
    // at() throws on a row out of range, before the unchecked indexing below is reached.
    colours_.at(size_t(Row)) = Colour;
    QPalette p = captions_[size_t(Row)]->palette();
    p.setColor(QPalette::WindowText, Colour);
    captions_[size_t(Row)]->setPalette(p);
    QPalette s = swatches_[size_t(Row)]->palette();
    s.setColor(QPalette::Window, Colour);
    swatches_[size_t(Row)]->setPalette(s);
}

void TFrameColorSet::Save()
{
    TMemStoreRef<IOperconfigure> config("Operconfigure");
    if (!config.get())
        return;
    for (size_t i = 0; i < rows_.size(); ++i)
        config->WriteValue(rows_[i].Section, rows_[i].Key, QString::number(BgrOf(colours_[i])), nullptr);
}

void TFrameColorSet::RestoreDefaults()
{
    for (size_t i = 0; i < rows_.size(); ++i)
        SetColorAt(int(i), FromBgrValue(rows_[i].Default));
}

}  // namespace bank
