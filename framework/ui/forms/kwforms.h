#pragma once
// The base of every window and dialog: a frame of the skin's pictures with its own caption,
// icon and four caption buttons, the skin window colour and the skinned controls. Works as a
// top-level window and as a child of a QMdiArea (see ShowInMdiArea).
//
// A window derives from it and builds its controls on Client() in one setupUi(), wires them in
// one connectSignals(), and its constructor calls those two and nothing else; the skin pass
// over the controls runs once, when the window is first shown (or on AfterConstruction).

#include <QDialog>
#include <QIcon>
#include <QPointer>

#include <optional>

class QMdiArea;
class QMdiSubWindow;
#include <QMenu>
class TKwTitleButton;

enum class TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TBorderIcon { biSystemMenu = 1, biMinimize = 2, biMaximize = 4, biHelp = 8 };
enum class TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };

// Modal results as the dialogs report them.
enum TModalResult : int { mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7 };

// System commands the caption buttons post to their form.
enum : int {
    SC_MINIMIZE = 0xF020,
    SC_MAXIMIZE = 0xF030,
    SC_MAXIMIZE_CAPTION = 0xF032,
    SC_CLOSE = 0xF060,
    SC_RESTORE = 0xF120,
    SC_RESTORE_CAPTION = 0xF122
};

class TKwForm : public QDialog {
    Q_OBJECT
public:
    // The stand-ins for the system metrics the frame was laid out with.
    static constexpr int kSystemCaption = 23;
    static constexpr int kSystemFrame = 4;

    // Raises KwError when the skin library is missing or broken; the form is then not made.
    explicit TKwForm(QWidget* parent = nullptr);
    ~TKwForm() override;

    // The working area below the caption, inside the border: descendants build on it.
    QWidget* Client() const { return client_; }
    int ClientWidth() const;
    int ClientHeight() const;
    void SetClientSize(int width, int height);

    TFormBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TFormBorderStyle style);
    int BorderIcons() const { return borderIcons_; }
    void SetBorderIcons(int icons);
    TFormStyle FormStyle() const { return formStyle_; }
    void SetFormStyle(TFormStyle style);
    // Extra inner border (the form's BorderWidth).
    int BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int width);
    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString& caption) { setWindowTitle(caption); }
    void SetPopupMenu(QMenu* menu);
    QMenu* PopupMenu() const { return popupMenu_; }
    bool SkinControlsEnabled() const { return skinControls_; }
    void SetSkinControls(bool on) { skinControls_ = on; }
    bool ControlsSkinned() const { return controlsSkinned_; }

    // The caption buttons: minimise, maximise/restore, close, menu.
    TKwTitleButton* MinButton() const { return buttons_[0]; }
    TKwTitleButton* MaxButton() const { return buttons_[1]; }
    TKwTitleButton* CloseButton() const { return buttons_[2]; }
    TKwTitleButton* MenuButton() const { return buttons_[3]; }

    // Frame metrics of the last paint (caption height, frame thickness), shared by the module.
    static int CaptionHeight();
    static int FrameThickness();
    // The caption area in form coordinates.
    QRect CaptionRect() const;
    bool IsMaximizedState() const;
    // The window that moves and sizes: the MDI sub-window when hosted, else the form.
    QWidget* FrameWindow() const;

    // Runs the skin pass once; later calls do nothing.
    void SkinControls();
    void AfterConstruction();
    void UpdateCaptionButtons();

    // Hit test of a form point: a caption button answers HTTITLEBUTTON, the rest HTCAPTION/HTCLIENT.
    int HitTest(const QPoint& formPoint);
    // The system command a caption button posts (queued, never sent).
    void PostSysCommand(int command);
    virtual void SysCommand(int command);

    // Hosts the form in an MDI area with its own frame kept.
    static QMdiSubWindow* ShowInMdiArea(QMdiArea* area, TKwForm* form);
    // Put into a page, a pane or a layout of another window (a child widget, not hosted by an
    // MDI area), the form draws no frame and no caption of its own: the host's caption stands.
    // Taken out again as a window, it gets its frame back.
    bool Embedded() const { return framedStyle_.has_value(); }
    // Embedded, the height its laid-out client needs, so the page it sits on (or a scroll area
    // around it) does not squeeze its rows; as a window it opens large enough instead.
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setupUi();
    void connectSignals();
    void CreateCaptionButtons();
    void UpdateFrameMetrics() const;
    void FitClientLayout();
    void LayoutClient();
    void UpdateMDIRegion();
    void PaintSkinFrame(QPainter& p);
    void SetMaxPictures(bool maximized);
    void FollowParent();
    Qt::Edges EdgesAt(const QPoint& formPoint) const;

    QWidget* client_;
    TKwTitleButton* buttons_[4] = {};
    QIcon icon_;
    QPointer<QMenu> popupMenu_;
    bool skinControls_ = true;
    bool controlsSkinned_ = false;
    TFormBorderStyle borderStyle_ = TFormBorderStyle::bsSizeable;
    int borderIcons_ = biSystemMenu | biMinimize | biMaximize;
    TFormStyle formStyle_ = TFormStyle::fsNormal;
    int borderWidth_ = 0;
    std::optional<TFormBorderStyle> framedStyle_;  // the style while a window, kept when embedded

    // Caption drag and border sizing.
    enum class Drag { None, Move, Size };
    Drag drag_ = Drag::None;
    Qt::Edges dragEdges_;
    QPoint dragStart_;
    QRect dragGeometry_;
};

// Connects a button to the dialog's modal result, as a button's ModalResult does.
class QAbstractButton;
void SetModalResult(QAbstractButton* button, int result);
// A dialog's closing row: "确定" (btnOK) and "取消" (btnCancel, closing with mrCancel) at the
// right of a row added to the layout.
class QBoxLayout;
class QPushButton;
void AddOkCancelRow(QBoxLayout* layout, QWidget* parent, QPushButton*& ok, QPushButton*& cancel);
