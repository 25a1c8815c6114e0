#pragma once

#include "chartview.h"
#include "jezPol.h"
#include "panel.h"
#include "session.h"

#include <QLabel>
#include <QListWidget>
#include <QWidget>

#include <array>

namespace qbx {

struct DetailView;
class WindowScaler;

// The competitor detail window: everything the results hold for one competitor.
class TZawodnikEdycja : public QWidget, public CaptionHolder {
    Q_OBJECT

public:
    // Shows the competitor that `session` has selected in its current group.
    explicit TZawodnikEdycja(const Session &session, QWidget *parent = nullptr);

    void FormCreate();
    void OtworzDoObejrzenia();
    // Shows the session's class again after a reload: the same competitor, layout and heat.
    void refreshShown();
    void PrzygotujTabeleWyswZawEdi();
    void prepareViewLayout(const DetailView &layout);
    void showNumberAndGroup(const DetailView &view, int group, int slot);
    void collapseDetailWindow();
    void expandDetailWindow();
    void SpeedButton9Click();
    void SpeedButton10Click();
    void SpeedButton11Click(SpeedButton *sender);
    void SpeedButton19Click();
    void previewButtonClick();
    void applyCaption(const CaptionEntry &entry) override;
    // The opener tells of a language button pressed: the texts outside the caption set and
    // the cells of the competitor shown follow.
    void followLanguage();
    void showFixedTexts();

    // Read from the layout's design, whatever the scale.
    bool isWide() const;
    WindowScaler *scaler() const { return scaler_; }
    // The heat (1..4) whose button is down, 0 when none is.
    int heatShown() const;

    static void UstalPozycje(int code, int &group, int &slot);

    Panel *Panel1 = nullptr;
    Panel *Panel2 = nullptr;
    Panel *Panel4 = nullptr;
    QListWidget *ListBox1 = nullptr;
    SpeedButton *SpeedButton9 = nullptr;
    SpeedButton *SpeedButton10 = nullptr;
    std::array<SpeedButton *, 4> heatButtons{}; // SpeedButton11 .. SpeedButton14
    SpeedButton *SpeedButton19 = nullptr;
    SpeedButton *previewButton = nullptr; // beside the print button: the sheet in a preview
    SpeedButton *SpeedButton20 = nullptr;
    SpeedButton *SpeedButton21 = nullptr;
    std::array<std::array<Panel *, 5>, 21> detailCells{};
    std::array<QLabel *, 3> lapHeadings{}; // above the lap list
    // Under the lap list: the statistics of the heat shown and the lap-time chart of every
    // heat the competitor rode.
    QLabel *statsLabel = nullptr;
    ChartView *lapTimeChart = nullptr;

signals:
    // The window was closed: the opener gives its controls back.
    void closed();
    // The lap-time sheet of the shown competitor for heat 1..4 is asked for.
    void lapSheetRequested(int heat);
    // The same sheet in the print preview.
    void lapSheetPreviewRequested(int heat);

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    // Escape closes the window as its close button does.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void setLayoutWidths(int panel4, int panel1, int window);
    // The statistics and the chart for the competitor and heat shown.
    void showAnalysis();
    DetailView fillCells();
    // The shown competitor's cells, number and group.
    void showCells();

    const Session &session_;
    Language fixedTextsLanguage_ = Language::Polish;
    WindowScaler *scaler_ = nullptr;
    bool shownBefore_ = false;
};

} // namespace qbx
