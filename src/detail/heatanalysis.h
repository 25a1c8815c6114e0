#pragma once

#include "chartview.h"
#include "classdata.h"
#include "language.h"

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QWidget>

#include <memory>

namespace qbx {

// The analysis of one heat of one group: its lap chart (positions after each lap), the gaps
// to the leader and every competitor's lap statistics. Its opener tells it the class, and
// again after every reload.
class HeatAnalysisWindow : public QWidget {
    Q_OBJECT

public:
    explicit HeatAnalysisWindow(QWidget *parent = nullptr);

    // Shows heat index `heat` (0..3) of `group` of `data`, and the window itself.
    void showHeat(std::shared_ptr<const ClassData> data, int group, int heat, Language language);
    // The same heat of a new version of the class, while the window is open.
    void refresh(std::shared_ptr<const ClassData> data);
    // Its texts, titles, charts and table in `language`.
    void setLanguage(Language language);

    int group() const { return group_; }
    int heat() const { return heat_; }

    QLabel *title = nullptr;
    ChartView *positionChart = nullptr;
    ChartView *gapChart = nullptr;
    QTreeWidget *statsTable = nullptr; // a flat list: one row a competitor
    QPushButton *printButton = nullptr;
    QPushButton *previewButton = nullptr;
    QPushButton *closeButton = nullptr;

signals:
    // The printed analysis of the heat shown is asked for, on paper or in the preview.
    void printRequested(int group, int heat);
    void previewRequested(int group, int heat);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showFixedTexts();
    void fill();

    std::shared_ptr<const ClassData> data_;
    int group_ = 1;
    int heat_ = 0;
    Language language_ = Language::Polish;
};

} // namespace qbx
