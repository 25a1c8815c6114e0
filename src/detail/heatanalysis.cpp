/*
 * Shows one heat of one group as two charts above a table of lap statistics. showHeat stores the
 * heat and the class data and goes through setLanguage to fill, which rebuilds title, charts and
 * table from that state; refresh swaps only the data and fills again. Printing is not done here:
 * the buttons emit signals with the group and heat shown, for the opener to act on.
 */
#include "heatanalysis.h"

#include "analysis.h"
#include "analysistexts.h"
#include "lapstats.h"
#include "panel.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace qbx {

HeatAnalysisWindow::HeatAnalysisWindow(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint) {
    resize(1000, 720);
    auto *layout = new QVBoxLayout(this);
    title = new QLabel(this);
    title->setFont(pixelFont(QStringLiteral("Courier New"), 19, true));
    layout->addWidget(title);
    auto *charts = new QHBoxLayout;
    positionChart = new ChartView(this);
    gapChart = new ChartView(this);
    for (ChartView *chart : {positionChart, gapChart}) {
        chart->setMinimumSize(420, 330);
        charts->addWidget(chart, 1);
    }
    layout->addLayout(charts, 3);
    statsTable = new QTreeWidget(this);
    statsTable->setRootIsDecorated(false);
    statsTable->setItemsExpandable(false);
    statsTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    statsTable->setSelectionMode(QAbstractItemView::NoSelection);
    statsTable->setFont(pointFont(QStringLiteral("Arial"), 10));
    layout->addWidget(statsTable, 2);
    auto *buttons = new QHBoxLayout;
    printButton = new QPushButton(this);
    previewButton = new QPushButton(this);
    closeButton = new QPushButton(this);
    // Sets texts on the three buttons, so it can run only after they have been created.
    showFixedTexts();
    buttons->addWidget(printButton);
    buttons->addWidget(previewButton);
    buttons->addStretch(1);
    buttons->addWidget(closeButton);
    layout->addLayout(buttons);
    // The lambda reads group_ and heat_ at the click, so the request names the heat shown then,
    // not the one at construction.
    connect(printButton, &QPushButton::clicked, this,
            [this] { emit printRequested(group_, heat_); });
    connect(previewButton, &QPushButton::clicked, this,
            [this] { emit previewRequested(group_, heat_); });
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
}

void HeatAnalysisWindow::showFixedTexts() {
    const auto t = [this](AnalysisText id) { return analysisText(id, language_); };
    setWindowTitle(t(AnalysisText::WindowTitle));
    printButton->setText(t(AnalysisText::PrintButton));
    previewButton->setText(t(AnalysisText::PreviewButton));
    closeButton->setText(t(AnalysisText::CloseButton));
    printButton->setToolTip(t(AnalysisText::PrintButtonHint));
    previewButton->setToolTip(t(AnalysisText::PreviewButtonHint));
    closeButton->setToolTip(t(AnalysisText::CloseButtonHint));
}

void HeatAnalysisWindow::setLanguage(Language language) {
    // Stores Polish for None, so the texts, charts and table are never asked for in no language.
    language_ = language == Language::None ? Language::Polish : language;
    showFixedTexts();
    // Does nothing until showHeat has supplied data; before that, only the window title and the
    // buttons change.
    fill();
}

void HeatAnalysisWindow::showHeat(std::shared_ptr<const ClassData> data, int group, int heat,
                                  Language language) {
    group_ = group;
    heat_ = heat;
    data_ = std::move(data);
    // Fills the window, so group, heat and data have to be stored before this call.
    setLanguage(language);
    show();
    raise();
    activateWindow();
}

void HeatAnalysisWindow::refresh(std::shared_ptr<const ClassData> data) {
    // A hidden window is not updated, as showHeat brings fresh data when it opens again. A null
    // pointer leaves the last data on display.
    if (!isVisible() || !data)
        return;
    data_ = std::move(data);
    fill();
}

void HeatAnalysisWindow::fill() {
    if (!data_)
        return;
    const ClassData &c = *data_;
    title->setText(analysisTitle(c, group_, heat_, language_));
    // Each chart keeps its own copy of the lap chart: a reload replaces it whole.
    const auto chart = std::make_shared<const LapChart>(lapChart(c, group_, heat_));
    // Copied to a local so that the lambdas capture the value and not this; the charts repaint
    // later, independently of the window's members.
    const Language language = language_;
    positionChart->setDraw([chart, language](PageCanvas &canvas, const ChartBox &box) {
        drawPositionChart(canvas, box, *chart, language);
    });
    gapChart->setDraw([chart, language](PageCanvas &canvas, const ChartBox &box) {
        drawGapChart(canvas, box, *chart, language);
    });
    const std::vector<QStringList> rows = analysisTableRows(c, group_, heat_, language_);
    statsTable->clear();
    // Row 0 holds the column headings and sets the number of columns, so analysisTableRows must
    // return at least that row, even for a heat without competitors.
    statsTable->setColumnCount(int(rows.front().size()));
    statsTable->setHeaderLabels(rows.front());
    // Starts at 1 because row 0 went into the header. Passing the table as parent appends the item
    // and gives the table ownership; clear() above deletes the items of the previous fill.
    for (int r = 1; r < int(rows.size()); ++r) {
        auto *item = new QTreeWidgetItem(statsTable, rows[r]);
        // Names read from the left, figures line up on the right.
        for (int k = 0; k < rows[r].size(); ++k)
            item->setTextAlignment(k, (k == 1 || k == 2 ? Qt::AlignLeft : Qt::AlignRight) |
                                          Qt::AlignVCenter);
    }
    // Runs after the rows are in, since the widths are taken from the contents.
    for (int k = 0; k < statsTable->columnCount(); ++k)
        statsTable->resizeColumnToContents(k);
}

void HeatAnalysisWindow::keyPressEvent(QKeyEvent *event) {
    // Only a plain Escape closes the window; with a modifier held it goes to QWidget like any
    // other key.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
        close();
    else
        QWidget::keyPressEvent(event);
}

} // namespace qbx
