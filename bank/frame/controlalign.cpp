#include "bank/frame/controlalign.h"

#include <QEvent>
#include <QPointer>

#include <algorithm>

namespace bank {
namespace {

const char* const kAlignProperty = "tarnAlign";
const char* const kTagProperty = "Tag";
const char* const kInternalProperty = "tarnInternal";

bool IsControl(const QObject* o)
{
    return o->isWidgetType() && !static_cast<const QWidget*>(o)->isWindow() && !o->property(kInternalProperty).toBool();
}

// Realigns the parent when it is resized or loses a child, and when an aligned child is shown
// or hidden.
class TAligner : public QObject {
public:
    explicit TAligner(QObject* parent) : QObject(parent) { }
    static TAligner* Of(QWidget* parent)
    {
        for (QObject* o : parent->children())
            if (auto* a = dynamic_cast<TAligner*>(o))
                return a;
        auto* a = new TAligner(parent);
        parent->installEventFilter(a);
        return a;
    }
    bool busy = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Resize:
        case QEvent::ChildRemoved:
            if (watched == parent())
                RealignControls(static_cast<QWidget*>(watched));
            break;
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
            if (watched != parent() && watched->parent() == parent())
                RealignControls(static_cast<QWidget*>(parent()));
            break;
        default:
            break;
        }
        return false;
    }
};

// Sizes its side panel each time the parent is resized or shown.
class TSideYield : public QObject {
public:
    TSideYield(QWidget* Side, std::function<int()> SideLeast, std::function<int()> ClientLeast)
        : QObject(Side), side_(Side), designed_(Side->width()), sideLeast_(std::move(SideLeast)),
          clientLeast_(std::move(ClientLeast))
    {
        Side->parentWidget()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == side_->parentWidget() && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
            Fit();
        return false;
    }

private:
    void Fit()
    {
        QWidget* parent = side_->parentWidget();
        const int room = parent->contentsRect().width() - clientLeast_();
        const int width = std::min(designed_, std::max(room, sideLeast_()));
        if (width == side_->width())
            return;
        side_->resize(width, side_->height());
        RealignControls(parent);
    }

    QWidget* side_;
    int designed_;
    std::function<int()> sideLeast_, clientLeast_;
};

}  // namespace

void YieldWidthToClient(QWidget* Side, std::function<int()> SideLeast, std::function<int()> ClientLeast)
{
    if (Side && Side->parentWidget())
        new TSideYield(Side, std::move(SideLeast), std::move(ClientLeast));
}

void SetAlign(QWidget* Control, TAlign Align)
{
    Control->setProperty(kAlignProperty, int(Align));
    if (QWidget* parent = Control->parentWidget()) {
        TAligner* a = TAligner::Of(parent);
        Control->removeEventFilter(a);
        Control->installEventFilter(a);
        RealignControls(parent);
    }
}

TAlign AlignOf(const QWidget* Control)
{
    return TAlign(Control->property(kAlignProperty).toInt());
}

void RealignControls(QWidget* Parent)
{
    TAligner* aligner = TAligner::Of(Parent);
    if (aligner->busy)
        return;
    aligner->busy = true;
    QList<QWidget*> top, bottom, left, right, client;
    for (QWidget* w : ChildControls(Parent)) {
        if (w->isHidden())
            continue;
        w->removeEventFilter(aligner);
        w->installEventFilter(aligner);
        switch (AlignOf(w)) {
        case TAlign::alTop:
            top << w;
            break;
        case TAlign::alBottom:
            bottom << w;
            break;
        case TAlign::alLeft:
            left << w;
            break;
        case TAlign::alRight:
            right << w;
            break;
        case TAlign::alClient:
            client << w;
            break;
        default:
            break;
        }
    }
    // A new control placed far along its edge (top 100000) lines up after the others.
    std::stable_sort(top.begin(), top.end(), [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
    std::stable_sort(bottom.begin(), bottom.end(),
                     [](QWidget* a, QWidget* b) { return a->y() + a->height() > b->y() + b->height(); });
    std::stable_sort(left.begin(), left.end(), [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
    std::stable_sort(right.begin(), right.end(),
                     [](QWidget* a, QWidget* b) { return a->x() + a->width() > b->x() + b->width(); });
    auto* host = dynamic_cast<TAlignHost*>(Parent);
    QRect r = Parent->contentsRect();
    if (host)
        r.translate(-host->AlignScrollOffset());
    QSize extent(0, 0);
    for (QWidget* w : top + bottom)
        extent.rheight() += w->height();
    for (QWidget* w : left + right)
        extent.rwidth() += w->width();
    for (QWidget* w : top) {
        w->setGeometry(r.left(), r.top(), r.width(), w->height());
        r.setTop(r.top() + w->height());
    }
    for (QWidget* w : bottom) {
        w->setGeometry(r.left(), r.bottom() + 1 - w->height(), r.width(), w->height());
        r.setBottom(r.bottom() - w->height());
    }
    for (QWidget* w : left) {
        w->setGeometry(r.left(), r.top(), w->width(), std::max(0, r.height()));
        r.setLeft(r.left() + w->width());
    }
    for (QWidget* w : right) {
        w->setGeometry(r.right() + 1 - w->width(), r.top(), w->width(), std::max(0, r.height()));
        r.setRight(r.right() - w->width());
    }
    for (QWidget* w : client)
        w->setGeometry(r.left(), r.top(), std::max(0, r.width()), std::max(0, r.height()));
    aligner->busy = false;
    if (host)
        host->AlignedExtent(extent);
}

void SetInternalControl(QWidget* Control)
{
    Control->setProperty(kInternalProperty, true);
}

void SetTag(QObject* Object, qint64 Tag)
{
    Object->setProperty(kTagProperty, Tag);
}

qint64 TagOf(const QObject* Object)
{
    return Object->property(kTagProperty).toLongLong();
}

QString ShortClassName(const QObject* Object)
{
    const QString name = QString::fromLatin1(Object->metaObject()->className());
    const qsizetype at = name.lastIndexOf(QLatin1String("::"));
    return at < 0 ? name : name.mid(at + 2);
}

QList<QWidget*> ChildControls(const QWidget* Parent)
{
    QList<QWidget*> list;
    for (QObject* o : Parent->children())
        if (IsControl(o))
            list << static_cast<QWidget*>(o);
    return list;
}

QWidget* FirstChildControl(const QWidget* Parent)
{
    for (QObject* o : Parent->children())
        if (IsControl(o))
            return static_cast<QWidget*>(o);
    return nullptr;
}

}  // namespace bank
