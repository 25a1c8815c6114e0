/*
 * Builds and drives a tool window that shows one competitor of the loaded class: a table of cells
 * and, in the wide layout, the lap list, statistics and lap-time chart. The session's selection
 * and current group decide what is shown; buildDetailView turns them into captions and visibility,
 * which the cells take over. The heat chosen is not stored but read back from the heat buttons,
 * and wide or narrow likewise from the scaler's design geometry. OtworzDoObejrzenia opens the
 * window, and closing merely hides it for the next opening.
 */
#include "zawodnikEDIT.h"

#include "analysistexts.h"
#include "detailview.h"
#include "front.h"
#include "lapstats.h"
#include "look.h"
#include "record.h"
#include "scaler.h"
#include "texts.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>

namespace qbx {

namespace {

constexpr std::uint32_t windowColour = 6776679;
constexpr std::uint32_t green = 0x00008000;
constexpr std::uint32_t tableColour = 8180996;
constexpr std::uint32_t white = 0x00FFFFFF;
constexpr int windowHeight = 737;

// Row tops with the gaps between the five blocks 0 | 1-3 | 4-8 | 9-12 | 13-20.
int rowTop(int r) {
    // Row 4 opens the third block at 72 + 29 * 4 + 14 = 202. Row 20 lies at 680 and ends at 709,
    // inside the 722 pixels of Panel1.
    const int gap = r == 0 ? 0 : r <= 3 ? 7 : r <= 8 ? 14 : r <= 12 ? 21 : 28;
    return 72 + 29 * r + gap;
}

} // namespace

// The session is kept by reference and must outlive the window. The order counts at the end:
// FormCreate sets the narrow layout through scaler_, so the scaler has to exist by then.
TZawodnikEdycja::TZawodnikEdycja(const Session &session, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint),
      session_(session) {
    fillBackground(this, windowColour);

    Panel1 = new Panel(this, tableColour);
    Panel1->setGeometry(8, 7, 387, 722);
    Panel2 = new Panel(Panel1, tableColour);
    // 387 is also the narrow width of Panel1, so the narrow layout clips this panel away without
    // hiding it. At a width of 780 it fits, ending at 387 + 369 = 756.
    Panel2->setGeometry(387, 72, 369, 627);
    Panel2->setBevels(true);
    // Each heading has the room up to the next, whatever its language.
    const int headingLefts[] = {16, 116, 240, 360};
    for (int i = 0; i < 3; ++i) {
        lapHeadings[i] = new QLabel(Panel2);
        lapHeadings[i]->setFont(pointFont(QStringLiteral("Arial"), 9, true));
        lapHeadings[i]->setGeometry(headingLefts[i], 13, headingLefts[i + 1] - headingLefts[i],
                                    lapHeadings[i]->fontMetrics().height());
    }
    ListBox1 = new QListWidget(Panel2);
    // Eleven lines; the statistics and the lap-time chart take the rest of the panel.
    ListBox1->setGeometry(12, 35, 346, 257);
    // The list's font is given by its character cell: whole 30-character lines then fit the
    // list and sit under the headings.
    ListBox1->setFont(cellHeightFont(QStringLiteral("Courier New"), 21, true));
    ListBox1->setTextElideMode(Qt::ElideNone);
    ListBox1->setUniformItemSizes(true);
    ListBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Eleven items of 23 pixels take 253 of the list's 257.
    ListBox1->setStyleSheet(QStringLiteral("QListWidget::item { height: 23px; }"));
    statsLabel = new QLabel(Panel2);
    statsLabel->setGeometry(12, 296, 346, 84);
    statsLabel->setFont(pointFont(QStringLiteral("Courier New"), 9, true));
    statsLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    statsLabel->setTextFormat(Qt::PlainText);
    lapTimeChart = new ChartView(Panel2);
    lapTimeChart->setGeometry(12, 383, 346, 232);

    Panel4 = new Panel(this, green);
    Panel4->setGeometry(16, 15, 371, 55);
    Panel4->setBevels(true);
    auto button = [this](int left, const char *glyph, const QString &hint) {
        return glyphButton(Panel4, {left, 5, 45, 45}, glyph, hint);
    };
    SpeedButton9 = button(276, "expand", QString());
    SpeedButton9->setCheckable(false);
    SpeedButton10 = button(321, "close", QString());
    SpeedButton10->setCheckable(false);
    for (int h = 0; h < 4; ++h) {
        // The lefts are 397, 442, 487 and 532, all past the 371 pixels of the narrow Panel4, so
        // these buttons can be seen in the wide layout only.
        SpeedButton *b = button(397 + 45 * h, nullptr, QString());
        b->setText(QString::number(h + 1));
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setFont(pixelFont(QStringLiteral("Arial"), 22, true));
        heatButtons[h] = b;
        connect(b, &QToolButton::clicked, this, [this, b] { SpeedButton11Click(b); });
    }
    SpeedButton19 = button(667, "print", QString());
    SpeedButton19->setCheckable(false);
    previewButton = button(622, "preview", QString());
    previewButton->setCheckable(false);
    SpeedButton20 = button(0, "expand", QString());
    SpeedButton21 = button(0, "collapse", QString());
    SpeedButton20->hide(); // they only keep the two glyphs of the toggle
    SpeedButton21->hide();
    connect(SpeedButton9, &QToolButton::clicked, this, &TZawodnikEdycja::SpeedButton9Click);
    connect(SpeedButton10, &QToolButton::clicked, this, &TZawodnikEdycja::SpeedButton10Click);
    connect(SpeedButton19, &QToolButton::clicked, this, &TZawodnikEdycja::SpeedButton19Click);
    connect(previewButton, &QToolButton::clicked, this, &TZawodnikEdycja::previewButtonClick);
    showKeyboardFocus(this);
    // Runs while scaler_ is still null; showFixedTexts tests for that before it asks isWide.
    showFixedTexts();
    // Resized or maximised, the layout scales as a whole; the two layouts change its width.
    scaler_ = new WindowScaler(this, {409, windowHeight});

    FormCreate();
}

// Does nothing when no language is chosen or the texts are in it already. A hidden window gets its
// fixed texts only, since opening it fills the cells and the analysis anyway.
void TZawodnikEdycja::followLanguage() {
    if (session_.language == Language::None || session_.language == fixedTextsLanguage_)
        return;
    // Has to come first: it stores fixedTextsLanguage_, which fillCells passes on for the texts in
    // the cells.
    showFixedTexts();
    if (!isVisible())
        return;
    showCells(); // heat headings, points, number and group
    showAnalysis();
}

void TZawodnikEdycja::showFixedTexts() {
    const Language language =
        session_.language == Language::None ? fixedTextsLanguage_ : session_.language;
    fixedTextsLanguage_ = language;
    const auto t = [language](const char16_t *polish) { return textIn(language, polish); };
    setWindowTitle(t(u"Dane zawodnika"));
    const char16_t *headings[] = {u"nr okrazenia", u"Czas od startu", u"Czas okrązenia"};
    for (int i = 0; i < 3; ++i)
        lapHeadings[i]->setText(t(headings[i]));
    const bool wide = scaler_ && isWide(); // built narrow
    // The hint names what the next press does and must agree with the ones set in
    // collapseDetailWindow and expandDetailWindow.
    SpeedButton9->setToolTip(wide ? t(u"Zwinięcie okna") : t(u"Rozwinięcie okna"));
    SpeedButton10->setToolTip(t(u"Zamknij okno bez zapisu"));
    const char16_t *heatHints[] = {u"Wyswietl czasy biegu 1", u"Wyswietl czasy biegu 2",
                                   u"Wyświetl czasy biegu 3", u"Wyświetl czasy biegu 4"};
    for (int h = 0; h < 4; ++h)
        heatButtons[h]->setToolTip(t(heatHints[h]));
    SpeedButton19->setToolTip(t(u"Drukuj czasy okrążeń wybranego biegu"));
    previewButton->setToolTip(t(u"Podgląd wydruku"));
}

void TZawodnikEdycja::FormCreate() {
    PrzygotujTabeleWyswZawEdi();
    move(1, 1);
    collapseDetailWindow();
}

// Makes every cell hidden, then shows label and value of rows 0 to 12; rows 13 to 20 are left to
// prepareViewLayout, view by view. It is meant to run once, as a second run would leave the first
// set of panels in Panel1 beside the new one.
void TZawodnikEdycja::PrzygotujTabeleWyswZawEdi() {
    for (int r = 0; r < 21; ++r) {
        for (int k = 0; k < 5; ++k) {
            auto *cell = new Panel(Panel1, white);
            cell->setBevels(true);
            const bool label = k == 0;
            QFont font =
                pointFont(QStringLiteral("Arial"), label || r == 13 ? 10 : 12, !(label || r == 13));
            Qt::Alignment align = Qt::AlignLeft;
            if (r > 12 && !label)
                align = Qt::AlignHCenter;
            // Later tests override earlier ones, so their order matters: a value in row 20 gets
            // right alignment and size 10 here, then centring and size 12 from the next test.
            if (r > 16 && !label) {
                align = Qt::AlignRight;
                font.setPointSize(10);
            }
            if (r == 20 && !label) {
                align = Qt::AlignHCenter;
                font = pointFont(QStringLiteral("Arial"), 12, true);
            }
            if (r > 12 && label)
                font.setPointSize(8);
            cell->setFont(font);
            cell->setAlignment(align | Qt::AlignVCenter);
            cell->tag = r;
            cell->hide();
            detailCells[r][k] = cell;
        }
        const bool lower = r > 12;
        // Both sets end at the same right edge: two columns give 20 + 148 + 197 = 365, five give
        // 20 + 83 + 3 * 65 + 67 = 365. Columns 2 to 4 of the upper rows would run past it, but
        // they stay hidden.
        const int widths[5] = {lower ? 85 : 150, lower ? 67 : 197, lower ? 67 : 197,
                               lower ? 67 : 185, lower ? 67 : 185};
        int left = 20;
        for (int k = 0; k < 5; ++k) {
            if (k > 0)
                left += widths[k - 1] - 2; // neighbours overlap by 2 pixels
            detailCells[r][k]->setGeometry(left, rowTop(r), widths[k], 29);
        }
    }
    for (int r = 0; r <= 12; ++r) {
        detailCells[r][0]->show();
        detailCells[r][1]->show();
    }
}

// Splits a selection code into hundreds and remainder: 312 gives group 3 and slot 12, 7 gives
// group 0 and slot 7. Nothing is checked here; showNumberAndGroup tests the ranges.
void TZawodnikEdycja::UstalPozycje(int code, int &group, int &slot) {
    group = code / 100;
    slot = code % 100;
}

void TZawodnikEdycja::prepareViewLayout(const DetailView &layout) {
    move(x(), 0);
    for (int r = 13; r <= 20; ++r)
        for (int k = 0; k < 5; ++k)
            detailCells[r][k]->setVisible(layout.visible[r][k]);
    // A column for which the view has no value keeps the caption it had.
    for (int k = 0; k < 5; ++k)
        if (layout.cells[13][k])
            detailCells[13][k]->setCaption(*layout.cells[13][k]);
    SpeedButton9->setVisible(layout.toggleVisible);
    // Read without a test, so a view must bring this label. The labels of rows 13 and 20 depend on
    // the view, unlike those that arrive through applyCaption.
    detailCells[20][0]->setCaption(*layout.cells[20][0]);
}

// With a group or slot out of range the number cell keeps its caption and the view's cell is not
// read.
void TZawodnikEdycja::showNumberAndGroup(const DetailView &view, int group, int slot) {
    if (!validGroup(group) || !validSlot(slot))
        return;
    detailCells[0][1]->setCaption(*view.cells[0][1]);
}

// Needs a loaded class, which fillCells dereferences. The window opens narrow however it was
// closed. A heat button may still be down from before, but it lies outside the narrow layout, and
// SpeedButton9Click releases it on the way to the wide one.
void TZawodnikEdycja::OtworzDoObejrzenia() {
    const DetailView view = fillCells();
    int group = 0;
    int slot = 0;
    UstalPozycje(session_.selectedCompetitor, group, slot);
    collapseDetailWindow();
    showNumberAndGroup(view, group, slot);
    showAnalysis();
    // Just the first opening fits the window to the screen, so that later ones do not undo a size
    // chosen since.
    if (!shownBefore_) {
        shownBefore_ = true;
        scaler_->fitToScreen(screen());
    }
    show();
    raise();
}

// Fills the cells without touching the width or the heat buttons, so a reload or a change of
// language does not fold an open window.
void TZawodnikEdycja::showCells() {
    const DetailView view = fillCells();
    int group = 0;
    int slot = 0;
    UstalPozycje(session_.selectedCompetitor, group, slot);
    showNumberAndGroup(view, group, slot);
}

void TZawodnikEdycja::refreshShown() {
    if (!isVisible())
        return;
    showCells();
    showAnalysis();
    const int heat = heatShown();
    if (heat == 0)
        return;
    // The lap list of the heat shown, where it was scrolled to.
    const int top = ListBox1->verticalScrollBar()->value();
    // The scroll position had to be read before this empties the list it belongs to.
    ListBox1->clear();
    // heatShown counts from 1, lapListLines from 0.
    ListBox1->addItems(lapListLines(*session_.loadedClass, session_.currentGroup,
                                    session_.selectedCompetitor % 100, heat - 1));
    ListBox1->verticalScrollBar()->setValue(top);
}

DetailView TZawodnikEdycja::fillCells() {
    // The layout part of a view depends on the group shown only, so one view serves both.
    DetailView view =
        buildDetailView(*session_.loadedClass, session_.selectedCompetitor, session_.currentGroup,
                        session_.configuration.transponders, fixedTextsLanguage_);
    prepareViewLayout(view);
    // Row 0 is left to showNumberAndGroup, which checks the selection first, and row 13 was set by
    // prepareViewLayout. Column 0 holds the labels. A cell without a value in the view keeps its
    // former caption.
    for (int r = 1; r < 21; ++r)
        for (int k = 1; k < 5; ++k)
            if (r != 13 && view.cells[r][k])
                detailCells[r][k]->setCaption(*view.cells[r][k]);
    return view;
}

// Changes the unscaled design, not the geometry on the screen. The close button moves with the
// width: its left is 409 - 88 = 321 when narrow and 800 - 88 = 712 when wide, where the print
// button ends at 667 + 45.
void TZawodnikEdycja::setLayoutWidths(int panel4, int panel1, int window) {
    const auto setWidth = [this](QWidget *w, int width) {
        QRect r = scaler_->designGeometry(w);
        r.setWidth(width);
        scaler_->setDesignGeometry(w, r);
    };
    setWidth(Panel4, panel4);
    setWidth(Panel1, panel1);
    QRect close = scaler_->designGeometry(SpeedButton10);
    close.moveLeft(window - 88);
    scaler_->setDesignGeometry(SpeedButton10, close);
    scaler_->setDesignSize({window, windowHeight});
}

bool TZawodnikEdycja::isWide() const {
    // The two layouts give Panel4 a width of 371 or 763, so 600 tells them apart.
    return scaler_->designGeometry(Panel4).width() > 600;
}

void TZawodnikEdycja::collapseDetailWindow() {
    SpeedButton9->setIcon(SpeedButton20->icon());
    SpeedButton9->setToolTip(textIn(fixedTextsLanguage_, u"Rozwinięcie okna"));
    setLayoutWidths(371, 387, 409);
}

void TZawodnikEdycja::expandDetailWindow() {
    SpeedButton9->setIcon(SpeedButton21->icon());
    SpeedButton9->setToolTip(textIn(fixedTextsLanguage_, u"Zwinięcie okna"));
    setLayoutWidths(763, 780, 800);
}

// Either layout starts with no heat chosen. The list is emptied and the buttons are released
// before showAnalysis runs, which then finds heat 0 and blanks the statistics.
void TZawodnikEdycja::SpeedButton9Click() {
    ListBox1->clear();
    for (SpeedButton *b : heatButtons)
        b->setDown(false);
    // Group 0 offers one heat, ModeV two and the rest four. showAnalysis works out the heats of
    // the chart by the same rule, so the two must change together.
    const bool finalGroup = session_.currentGroup == 0;
    heatButtons[1]->setVisible(!finalGroup);
    const bool modeV = session_.loadedClass->workMode == ModeV;
    heatButtons[2]->setVisible(!finalGroup && !modeV);
    heatButtons[3]->setVisible(!finalGroup && !modeV);
    if (isWide())
        collapseDetailWindow();
    else
        expandDetailWindow();
    // Without a heat there is no sheet to ask for; SpeedButton11Click enables both buttons again.
    SpeedButton19->setEnabled(false);
    previewButton->setEnabled(false);
    showAnalysis();
}

void TZawodnikEdycja::SpeedButton10Click() {
    // Goes through closeEvent, so this button and Escape end the same way as the window manager's
    // close.
    close();
}

// The sender must be one of the four heat buttons: for another one h would stay 0 and lapListLines
// would be asked for heat -1.
void TZawodnikEdycja::SpeedButton11Click(SpeedButton *sender) {
    // One radio group in which all buttons may be up.
    for (SpeedButton *b : heatButtons)
        if (b != sender)
            b->setDown(false);
    int h = 0;
    for (int i = 0; i < 4; ++i)
        if (heatButtons[i] == sender)
            h = i + 1;
    ListBox1->clear();
    for (const QString &line : lapListLines(*session_.loadedClass, session_.currentGroup,
                                            session_.selectedCompetitor % 100, h - 1)) {
        ListBox1->addItem(line);
        ListBox1->repaint(); // a long list grows line by line
    }
    SpeedButton19->setEnabled(true);
    previewButton->setEnabled(true);
    showAnalysis();
}

// Rebuilds the statistics and the chart from the session and the heat button that is down, so it
// has to run after each change of competitor, heat, data or language. With no heat down the text
// is empty, but the chart still gets its series.
void TZawodnikEdycja::showAnalysis() {
    const int group = session_.currentGroup;
    const int slot = session_.selectedCompetitor % 100;
    const auto data = session_.loadedClass;
    // Tested before the record is indexed; a selection out of range leaves an empty label and
    // chart.
    if (!validGroup(group) || !validSlot(slot)) {
        statsLabel->clear();
        lapTimeChart->setDraw({});
        return;
    }
    const CompetitorRecord &r = data->groups[group][slot];
    const int heat = heatShown();
    const Language language =
        session_.language == Language::None ? Language::Polish : session_.language;
    const auto t = [language](AnalysisText id) { return analysisText(id, language); };
    // The same laps as the list above: the statistics are of exactly its lines.
    QString text;
    if (heat > 0) {
        const LapStats s = lapStatsOf(r, data->workMode, heat - 1);
        text = t(AnalysisText::StatsHeading) + QString::number(heat);
        // In English, heat 2 without laps reads "Heat statistics 2: no laps".
        if (s.laps == 0) {
            text += QStringLiteral(": ") + t(AnalysisText::NoLaps);
        } else {
            // Two figures a line, the second one in a column of its own.
            const auto field = [](const QString &label, const QString &value, int width) {
                const QString f = label + u' ' + value;
                // Width 0 marks the last field of a line, which needs no padding. Otherwise at
                // least two blanks follow the value: "Laps 12" is 7 long and grows to 20, while
                // "Gleichmäßigkeit" with a value of four characters already has 20 and grows to
                // 22.
                return width == 0 ? f : f.leftJustified(std::max<qsizetype>(width, f.size() + 2));
            };
            const QString best =
                lapTimeText(s.bestMs) +
                (s.bestLap > 0 ? QStringLiteral(" (%1)").arg(s.bestLap) : QString());
            text += u'\n' + field(t(AnalysisText::StatLaps), QString::number(s.laps), 20) +
                    field(t(AnalysisText::StatBest), best, 0);
            text += u'\n' + field(t(AnalysisText::StatMean), lapTimeText(s.meanMs), 20) +
                    field(t(AnalysisText::StatMedian), lapTimeText(s.medianMs), 0);
            text += u'\n' + field(t(AnalysisText::StatDeviation), lapTimeText(s.deviationMs), 0);
            // A NaN is unequal to itself, so the comparison fails for it alone and the value stays
            // blank.
            text += u'\n' +
                    field(t(AnalysisText::StatConsistency),
                          s.consistency == s.consistency ? consistencyText(s.consistency) + " %"
                                                         : QString(),
                          20) +
                    field(t(AnalysisText::StatMarked), QString::number(s.markedLaps), 0);
        }
    }
    statsLabel->setText(text);
    // The heats whose lap lists the window offers.
    const int offered = group == 0 ? 1 : data->workMode == ModeV ? 2 : 4;
    // The chart may draw long after this method has returned, so the series are shared with the
    // lambda and everything is captured by value. The drawing therefore keeps this heat and
    // language until showAnalysis sets a new one.
    const auto heats = std::make_shared<const std::vector<HeatSeries>>(
        competitorSeries(r, data->workMode, offered));
    lapTimeChart->setDraw([heats, heat, language](PageCanvas &canvas, const ChartBox &box) {
        drawLapTimeChart(canvas, box, *heats, heat, language);
    });
}

int TZawodnikEdycja::heatShown() const {
    for (int i = 0; i < 4; ++i)
        if (heatButtons[i]->isDown())
            return i + 1;
    return 0;
}

// Only asks for the sheet; whoever receives the signal prints it. Nothing is emitted without a
// heat, so the signal carries 1 to 4.
void TZawodnikEdycja::SpeedButton19Click() {
    const int heat = heatShown();
    if (heat > 0)
        emit lapSheetRequested(heat);
}

void TZawodnikEdycja::previewButtonClick() {
    const int heat = heatShown();
    if (heat > 0)
        emit lapSheetPreviewRequested(heat);
}

void TZawodnikEdycja::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    // Like the print window it has no minimise button; a window manager's own way to
    // minimise it is undone.
    keepFromMinimising(this, event);
}

// Entries for other targets and rows outside 0 to 20 are ignored, so a whole caption set can be
// passed through here.
void TZawodnikEdycja::applyCaption(const CaptionEntry &entry) {
    if (entry.target == CaptionTarget::DetailLabels && entry.index >= 0 && entry.index < 21)
        detailCells[entry.index][0]->setCaption(entry.text);
}

void TZawodnikEdycja::keyPressEvent(QKeyEvent *event) {
    // An event, not a shortcut: the main window's Escape stays on while this tool window
    // is active, and two shortcuts of one key would both be left unused.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
        SpeedButton10Click();
    else
        QWidget::keyPressEvent(event);
}

void TZawodnikEdycja::closeEvent(QCloseEvent *event) {
    event->accept();
    // Hidden before the signal goes out, so a receiver already finds the window invisible, and
    // refreshShown called from there returns at once.
    hide();
    emit closed();
}

} // namespace qbx
