// The conversation view driven as the boss uses it: rows kept or rebuilt as the items change, notes and
// messages, bubble widths, the tail, links, picture tiles and text selection by mouse.
#include "work/chat/chat_text.h"
#include "work/chat/chat_view.h"
#include "work/laptop_viewer.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

namespace {
// The extra keys go in last and replace a key that is already there. Tests with markup use this to
// give "plain" the text without its tags.
QJsonObject item(const QString& side, const QString& text, const QJsonObject& extra = {}) {
    QJsonObject o{{QStringLiteral("side"), side}, {QStringLiteral("bb"), text}, {QStringLiteral("plain"), text}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        o.insert(it.key(), it.value());
    return o;
}

// Even items are "me", odd ones "them": three items give me, them, me.
QJsonArray conversation(int n) {
    QJsonArray out;
    for (int i = 0; i < n; ++i)
        out.append(item(i % 2 ? QStringLiteral("them") : QStringLiteral("me"), QStringLiteral("말 %1").arg(i)));
    return out;
}

// Replies of a few lines each, with captions: many more than a view shows at once.
QJsonArray long_conversation(int n, const QString& word = QStringLiteral("줄")) {
    // Item i has i % 4 + 1 lines, so the heights go 1, 2, 3, 4 and start again, and every third
    // item has a caption. Rows of different height make a wrong position show up, which equal rows
    // could hide. Each line carries the item's number, so no two items read the same.
    QJsonArray out;
    for (int i = 0; i < n; ++i) {
        QStringList lines;
        for (int l = 0; l <= i % 4; ++l)
            lines << QStringLiteral("%1 %2.%3 — a line of the reply, long enough to be seen").arg(word).arg(i).arg(l);
        QJsonObject extra;
        if (i % 3 == 0)
            extra.insert(QStringLiteral("caption"), QStringLiteral("오후 3:%1").arg(i));
        out.append(item(i % 2 ? QStringLiteral("them") : QStringLiteral("me"), lines.join(u'\n'), extra));
    }
    return out;
}

// The bubbles' texts in the order the view holds them, found without asking the view for its rows.
QStringList bubble_plains(const QList<ChatText*>& texts) {
    // Reads the field from the labels it is given and does not touch the view, which would build
    // the missing rows if asked for them.
    QStringList out;
    for (const ChatText* t : texts)
        out << t->plain;
    return out;
}

// The expected side of the comparison with bubble_plains(): the same field, read from the items.
QStringList plains(const QJsonArray& items) {
    QStringList out;
    for (const QJsonValue& v : items)
        out << v.toObject().value(QStringLiteral("plain")).toString();
    return out;
}

// A QPointer becomes null when its widget is deleted. A plain pointer could not tell a kept row
// from a new one made at the same address. Take the list before the change, call free_removed()
// after it, then compare.
QList<QPointer<QWidget>> guarded(const QList<QWidget*>& rows) {
    QList<QPointer<QWidget>> out;
    for (QWidget* w : rows)
        out.append(w);
    return out;
}

// Lets the event loop show and lay out what was added, as it does before the next frame.
[[nodiscard]] bool settle(QWidget& w) {
    // Gives up with false after the default timeout, so callers must check the result before they
    // trust any geometry.
    if (!QTest::qWaitForWindowExposed(&w))
        return false;
    for (int turn = 0; turn < 4; ++turn)
        QCoreApplication::processEvents();
    return true;
}

// Sends the pending deleteLater() deletes at once. Without it a removed row may still exist when
// the test looks, and its guarded pointer would not be null yet.
void free_removed() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The middle of every link in the label, in the label's coordinates, with its target.
QList<std::pair<QString, QPointF>> link_points(const ChatText* label) {
    // Goes through the document's fragments, which are runs of one format. A link whose text
    // changes format inside gives more than one entry with the same target, so callers that count
    // links must drop the repeats.
    QList<std::pair<QString, QPointF>> out;
    const QTextDocument* doc = label->document();
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (!f.charFormat().isAnchor())
                continue;
            const QTextLayout* layout = b.layout();
            // A fragment's position counts from the start of the document, the layout's from the
            // start of the block. A fragment at 20 with 6 characters in a block that starts at 15
            // gives 20 - 15 + 3 = 8.
            const int at = f.position() - b.position() + f.length() / 2;
            const QTextLine line = layout->lineForTextPosition(at);
            // Three offsets add up: the text inside the label, the block inside the document, and
            // the line inside the block. Leaving one out would put the click beside the link.
            out.append({f.charFormat().anchorHref(), label->text_origin() + layout->position() +
                                                         QPointF(line.cursorToX(at), line.y() + line.height() / 2)});
        }
    }
    return out;
}

// The middle of the first link in the label, in the label's coordinates; null when it has none.
std::optional<QPointF> link_point(const ChatText* label, QString* target) {
    // The target is written only when there is a link; otherwise the caller's string keeps its
    // value.
    const QList<std::pair<QString, QPointF>> links = link_points(label);
    if (links.isEmpty())
        return std::nullopt;
    *target = links.first().first;
    return links.first().second;
}

// A view for the mouse, without the touch flag. It is shown but not waited for, so a test that
// reads positions or sizes has to call settle() first.
struct Shown {
    ChatView view;
    Shown() {
        view.resize(600, 700);
        view.show();
    }
};
} // namespace

// A slot whose name ends in _data fills the table for the test of the same name, which then runs
// once per row and reads its values with QFETCH.
class TestChatView : public QObject {
    Q_OBJECT

private slots:
    void unchanged_items_keep_their_rows() {
        Shown s;
        QJsonArray items = conversation(3);
        s.view.set_items(items);
        const QList<QPointer<QWidget>> first = guarded(s.view.rows());
        QCOMPARE(first.size(), 3);

        s.view.set_items(items);
        free_removed();
        // Had a row been rebuilt, its entry in the first list would be null by now and differ from
        // the new widget.
        QCOMPARE(guarded(s.view.rows()), first);

        // Only the caption's colour changed: not part of what is compared.
        QJsonObject last = items.at(2).toObject();
        last.insert(QStringLiteral("caption_color"), QStringLiteral("#ff8a8a"));
        // at() and toObject() gave a copy, so the changed object has to be put back into the
        // array.
        items.replace(2, last);
        s.view.set_items(items);
        free_removed();
        QCOMPARE(guarded(s.view.rows()), first);

        items.append(item(QStringLiteral("them"), QStringLiteral("하나 더")));
        s.view.set_items(items);
        free_removed();
        const QList<QPointer<QWidget>> more = guarded(s.view.rows());
        QCOMPARE(more.size(), 4);
        // An appended item adds its row and leaves the three before it alone.
        QCOMPARE(more.mid(0, 3), first);
    }

    void a_change_rebuilds_from_that_row_on() {
        Shown s;
        QJsonArray items = conversation(4);
        s.view.set_items(items);
        const QList<QPointer<QWidget>> before = guarded(s.view.rows());
        QJsonObject changed = items.at(1).toObject();
        // The second item gets a picture, its text staying the same: the pictures are part of what
        // is compared.
        changed.insert(QStringLiteral("images"), QJsonArray{QStringLiteral("a.png")});
        items.replace(1, changed);
        s.view.set_items(items);
        free_removed();
        QVERIFY(before.at(0));
        // Rows 2 and 3 go as well, although their items did not change, because everything from
        // the first difference on is built anew.
        for (int i = 1; i < 4; ++i)
            QVERIFY2(!before.at(i), qPrintable(QStringLiteral("row %1 should be rebuilt").arg(i)));
        QCOMPARE(s.view.rows().size(), 4);
        QCOMPARE(s.view.rows().first(), before.first().data());

        // Fewer items: the rows past the end go.
        s.view.set_items(QJsonArray{items.at(0), items.at(1)});
        // The two remaining items are the same as before; the list is just shorter.
        QCOMPARE(s.view.rows().size(), 2);
    }

    void older_rows_come_later_and_end_as_if_built_at_once() {
        const QJsonArray items = long_conversation(60);
        Shown later;
        QVERIFY(settle(later.view));
        QScrollBar* bar = later.view.get_v_scroll_bar();
        later.view.set_items(items);
        // Together with the next check: a part of the rows is built at once and a part is left for
        // later. Were all of them built here, the rest of the test would show nothing.
        QVERIFY(later.view.rows_to_come() > 0);
        QVERIFY(later.view.rows_to_come() < items.size());
        // The host follows the end once, after its render.
        bar->setValue(bar->maximum());
        // Waiting runs the event loop, and the older rows are built in its turns. Calling rows()
        // here instead would build them all and skip what is being tested.
        QTRY_COMPARE(later.view.rows_to_come(), 0);
        // The maximum has grown with the rows added above. The value has to grow with it, without
        // the host setting it again.
        QCOMPARE(bar->value(), bar->maximum());

        Shown at_once;
        at_once.view.set_items(items);
        QCOMPARE(at_once.view.rows().size(), items.size()); // asking for the rows builds them all
        QCOMPARE(at_once.view.rows_to_come(), 0);
        // Both views are laid out fully before their geometry is compared; a view still waiting
        // for its layout would differ for that reason alone.
        QVERIFY(settle(at_once.view));
        QVERIFY(settle(later.view));
        QCOMPARE(bubble_plains(later.view.bubble_texts()), plains(items));
        const QList<QWidget*> a = later.view.rows(), b = at_once.view.rows();
        QCOMPARE(a.size(), b.size());
        // The sizes were compared first, and a failed QCOMPARE leaves the test, so the index is
        // valid in both lists.
        for (qsizetype i = 0; i < a.size(); ++i)
            QCOMPARE(a.at(i)->geometry(), b.at(i)->geometry());
        // Equal maximums mean that the content is equally high in both, including the gaps that
        // the rows' own geometry does not cover.
        QCOMPARE(bar->maximum(), at_once.view.get_v_scroll_bar()->maximum());
        QCOMPARE(bar->value(), bar->maximum());
    }

    void a_reader_above_the_end_sees_the_same_while_older_rows_come() {
        const QJsonArray items = long_conversation(60);
        Shown s;
        QVERIFY(settle(s.view));
        QScrollBar* bar = s.view.get_v_scroll_bar();
        s.view.set_items(items);
        QVERIFY(s.view.rows_to_come() > 0);
        bar->setValue(bar->maximum() / 2);
        // Rows added above change the value but not the distance from the end. With a maximum of
        // 1000 and a value of 500, another 400 px above give 1400 and 900, and the distance stays
        // 500.
        const int from_end = bar->maximum() - bar->value();
        QVERIFY(from_end > 0);
        const QString last = plains(items).last();
        // Looks among the view's child widgets on purpose: asking the view for its rows would
        // build the missing ones and end the wait too early. Matching by text works because each
        // item's text is different.
        const auto last_bubble = [&]() -> ChatText* {
            for (ChatText* t : s.view.findChildren<ChatText*>())
                if (t->plain == last)
                    return t;
            return nullptr;
        };
        // Two parents up from the bar is the widget around the scrolled content. It stays where it
        // is while the content moves, so a point mapped to it is where the reader sees it.
        QWidget* viewport = bar->parentWidget()->parentWidget();
        QVERIFY(last_bubble());
        const QPoint seen = last_bubble()->mapTo(viewport, QPoint(0, 0));
        QTRY_COMPARE(s.view.rows_to_come(), 0);
        QCOMPARE(bar->maximum() - bar->value(), from_end);
        // The bar's distance alone could be right while the layout has shifted; this checks the
        // place of the bubble itself.
        QCOMPARE(last_bubble()->mapTo(viewport, QPoint(0, 0)), seen);
    }

    void changes_while_older_rows_are_to_come_data() {
        // One word per row, naming the change that the test makes while older rows are still
        // missing.
        QTest::addColumn<QString>("change");
        QTest::newRow("the same items") << QStringLiteral("same");
        QTest::newRow("one more item") << QStringLiteral("more");
        QTest::newRow("the last item changed") << QStringLiteral("last");
        QTest::newRow("the first item changed") << QStringLiteral("first");
        QTest::newRow("other items") << QStringLiteral("other");
        QTest::newRow("a note, then the items") << QStringLiteral("note");
        QTest::newRow("a larger text size") << QStringLiteral("size");
    }
    void changes_while_older_rows_are_to_come() {
        QFETCH(QString, change);
        QJsonArray items = long_conversation(60);
        Shown s;
        s.view.set_items(items);
        // The change has to come while rows are missing, and without this check the test could
        // pass with everything already built.
        QVERIFY(s.view.rows_to_come() > 0);
        if (change == QLatin1String("more")) {
            items.append(item(QStringLiteral("them"), QStringLiteral("하나 더")));
        } else if (change == QLatin1String("last")) {
            items.replace(items.size() - 1, item(QStringLiteral("them"), QStringLiteral("바뀐 끝")));
        } else if (change == QLatin1String("first")) {
            items.replace(0, item(QStringLiteral("me"), QStringLiteral("바뀐 처음")));
        } else if (change == QLatin1String("other")) {
            // Fewer items than before and none of them equal, so nothing that was built or is
            // still to come may remain.
            items = long_conversation(45, QStringLiteral("다른"));
        } else if (change == QLatin1String("note")) {
            // Added with no items changed; the set_items() below then has to remove the note and
            // still end with every row.
            s.view.add_note(QStringLiteral("알림"));
        } else if (change == QLatin1String("size")) {
            s.view.set_text_size(18);
        }
        // A new text size builds the rows again by itself, so here the items are not handed over a
        // second time.
        if (change != QLatin1String("size"))
            s.view.set_items(items);
        QTRY_COMPARE(s.view.rows_to_come(), 0);
        free_removed();
        QCOMPARE(s.view.rows().size(), items.size());
        QCOMPARE(bubble_plains(s.view.bubble_texts()), plains(items));
        // Counts all labels under the view, also those its own lists no longer mention, which is
        // how a row left from the earlier build would be found.
        QCOMPARE(s.view.findChildren<ChatText*>().size(), items.size()); // nothing left over
        QVERIFY(settle(s.view));
        QWidget* body = s.view.tail()->parentWidget();
        // Starts at -1 so that a first row at 0 passes. After that each top must be greater than
        // the bottom before it: a row at 0 with a height of 40 needs the next one at 41 or lower,
        // so rows neither overlap nor touch.
        int bottom = -1;
        for (QWidget* row : s.view.rows()) {
            const int top = row->mapTo(body, QPoint(0, 0)).y();
            QVERIFY(top > bottom);
            bottom = top + row->height();
        }
    }

    void notes_and_messages_are_replaced_whole() {
        Shown s;
        const QJsonArray items = conversation(2);
        s.view.set_items(items);
        s.view.add_note(QStringLiteral("보내지 못했어요"));
        // A note counts as a row of its own, after the two items.
        QCOMPARE(s.view.rows().size(), 3);
        const QList<QPointer<QWidget>> with_note = guarded(s.view.rows());
        // The items are the same, yet nothing is kept: with a note in the view, the rows are
        // replaced instead of compared.
        s.view.set_items(items);
        free_removed();
        QCOMPARE(s.view.rows().size(), 2);
        QVERIFY(s.view.notes().isEmpty());
        for (const QPointer<QWidget>& w : with_note)
            QVERIFY(!w);

        s.view.show_message(QStringLiteral("불러오는 중…"));
        // The message takes the place of all rows and is itself the one row.
        QCOMPARE(s.view.rows().size(), 1);
        QVERIFY(settle(s.view));
        // The height is known once the layout has run, hence the settle() before it.
        QVERIFY(s.view.rows().first()->height() >= ChatView::MESSAGE_MIN_H);
        const QPointer<QWidget> message = s.view.rows().first();
        s.view.set_items(items);
        free_removed();
        QVERIFY(!message);
        QCOMPARE(s.view.rows().size(), 2);
        QVERIFY(s.view.message().isEmpty());
    }

    void text_size_rebuilds_and_keeps_notes() {
        Shown s;
        s.view.set_items(conversation(2));
        s.view.add_note(QStringLiteral("첫 알림"));
        s.view.add_note(QStringLiteral("둘째 알림"));
        const QList<QPointer<QWidget>> before = guarded(s.view.rows());
        // The size the view already has: nothing may be rebuilt for it.
        s.view.set_text_size(ChatView::TEXT_SIZE);
        free_removed();
        QCOMPARE(guarded(s.view.rows()), before);

        s.view.set_text_size(18);
        free_removed();
        for (const QPointer<QWidget>& w : before)
            QVERIFY(!w);
        const QList<QWidget*> rows = s.view.rows();
        // Two items and two notes. The notes come after the items in the order they were added, at
        // indexes 2 and 3.
        QCOMPARE(rows.size(), 4);
        QCOMPARE(s.view.notes(), (QStringList{QStringLiteral("첫 알림"), QStringLiteral("둘째 알림")}));
        // A note's row is itself a ChatText, unlike an item's row, which holds its bubble inside.
        QCOMPARE(qobject_cast<ChatText*>(rows.at(2))->document()->toPlainText(), QStringLiteral("첫 알림"));
        QCOMPARE(qobject_cast<ChatText*>(rows.at(3))->document()->toPlainText(), QStringLiteral("둘째 알림"));
        QCOMPARE(s.view.bubble_texts().first()->document()->defaultFont().pixelSize(), 18);

        // A message is kept over a change of size just as the notes are, and no item rows come
        // back with it.
        s.view.show_message(QStringLiteral("비어 있어요"));
        s.view.set_text_size(16);
        QCOMPARE(s.view.rows().size(), 1);
        QCOMPARE(s.view.message(), QStringLiteral("비어 있어요"));
    }

    void text_size_with_new_items_builds_once() {
        Shown s;
        s.view.set_items(conversation(3));
        const QList<QPointer<QWidget>> before = guarded(s.view.rows());
        // The host says its items for the new size follow: nothing is built until they come.
        s.view.set_text_size(19, false);
        // Frees whatever might have been removed, so that the comparison after it would notice a
        // rebuild.
        free_removed();
        QCOMPARE(guarded(s.view.rows()), before);
        // Then every row is built, even though the items read the same.
        s.view.set_items(conversation(3));
        free_removed();
        for (const QPointer<QWidget>& w : before)
            QVERIFY(!w);
        QCOMPARE(s.view.rows().size(), 3);
        QCOMPARE(s.view.bubble_texts().first()->document()->defaultFont().pixelSize(), 19);
        // The forced build counts once: the same items given again keep these rows, as they do
        // without a change of size.
        const QList<QPointer<QWidget>> built = guarded(s.view.rows());
        s.view.set_items(conversation(3));
        free_removed();
        QCOMPARE(guarded(s.view.rows()), built);
    }

    void bubble_widths_come_from_the_text_data() {
        // The share is the part of the view's width that a bubble may take, before its padding is
        // subtracted; "right" tells which edge it sits on. An unknown or empty side is treated
        // like the employee's.
        QTest::addColumn<QString>("side");
        QTest::addColumn<double>("share");
        QTest::addColumn<bool>("right");
        QTest::newRow("mine") << QStringLiteral("me") << 0.78 << true;
        QTest::newRow("somebody else's") << QStringLiteral("other") << 0.78 << true;
        QTest::newRow("the employee's") << QStringLiteral("them") << 0.96 << false;
        QTest::newRow("no side") << QString() << 0.96 << false;
    }
    void bubble_widths_come_from_the_text() {
        QFETCH(QString, side);
        QFETCH(double, share);
        QFETCH(bool, right);
        Shown s;
        const QString word = QStringLiteral("네");
        // Forty repeats are wider than any bubble allowed here, so this text gets the full room
        // and has to wrap.
        const QString line = QStringLiteral("긴 줄입니다 ").repeated(40);
        s.view.set_items({item(side, word), item(side, QStringLiteral("i")), item(side, line)});
        QVERIFY(settle(s.view));
        const QList<ChatText*> texts = s.view.bubble_texts();
        QCOMPARE(texts.size(), 3);

        // The font is put together as the bubble is expected to have it, because the width is
        // measured with it.
        QFont font = QApplication::font();
        font.setPixelSize(ChatView::TEXT_SIZE);
        // The text's width rounded up, plus 6 px, so that rounding cannot force a short text to
        // wrap.
        const int narrow = int(std::ceil(QFontMetricsF(font).horizontalAdvance(word))) + 6;
        QCOMPARE(texts.at(0)->text_width(), std::max(narrow, ChatView::MIN_BUBBLE));
        QCOMPARE(texts.at(1)->text_width(), ChatView::MIN_BUBBLE); // one narrow letter: at least 24
        // The view is 600 wide: 600 - 8 = 592, and 592 * 0.78 = 461.76 or 592 * 0.96 = 568.32,
        // less the padding on both sides and cut to a whole number. The lower limit of 120 does
        // not come into play at this width.
        const int room = int(std::max(120, s.view.width() - 8) * share - 2 * ChatView::PAD_X);
        QCOMPARE(texts.at(2)->text_width(), room);
        QVERIFY(texts.at(2)->height() > 3 * QFontMetricsF(font).height()); // wrapped onto several lines

        // The bubble holds its text with the padding and sits on the speaker's side.
        const ChatText* bubble = texts.at(0);
        QCOMPARE(bubble->width(), bubble->text_width() + 2 * ChatView::PAD_X);
        QCOMPARE(bubble->text_origin(), QPointF(ChatView::PAD_X, ChatView::PAD_Y));
        const QWidget* column = s.view.rows().first()->parentWidget();
        // Both are mapped to the column that holds the rows. QRect::right() is the last pixel
        // inside, so a bubble flush with the right edge ends at width() - 1.
        const QRect placed(bubble->mapTo(column, QPoint(0, 0)), bubble->size());
        if (right)
            QCOMPARE(placed.right(), column->width() - 1);
        else
            QCOMPARE(placed.left(), 0);

        // A narrower view: the long bubble narrows with it, the short one stays.
        s.view.resize(400, 700);
        QVERIFY(settle(s.view));
        // 400 - 8 = 392, which gives 305.76 or 376.32 before the padding is taken off. The labels
        // from before the resize are still used, so they must have been resized and not replaced.
        QCOMPARE(texts.at(2)->text_width(), int(392 * share - 2 * ChatView::PAD_X));
        QCOMPARE(texts.at(0)->text_width(), std::max(narrow, ChatView::MIN_BUBBLE));
    }

    void tags_and_captions_sit_around_the_bubble() {
        Shown s;
        s.view.set_items({item(QStringLiteral("other"), QStringLiteral("배포해 주세요"),
                               {{QStringLiteral("tag"), QStringLiteral("임원 민수")},
                                {QStringLiteral("caption"), QStringLiteral("보내는 중")},
                                {QStringLiteral("caption_color"), QStringLiteral("#ffd966")}})});
        QVERIFY(settle(s.view));
        QWidget* row = s.view.rows().first();
        // Children come in the order they were added, so the tag is first and the caption second.
        // The bubble does not count here, as a ChatText is not found as a QLabel.
        const QList<QLabel*> lines = row->findChildren<QLabel*>();
        QCOMPARE(lines.size(), 2);
        QLabel* tag = lines.at(0);
        QLabel* caption = lines.at(1);
        QCOMPARE(tag->text(), QStringLiteral("임원 민수"));
        QCOMPARE(caption->text(), QStringLiteral("보내는 중"));
        const QWidget* bubble = s.view.bubble_texts().first();
        // Positions are compared without mapping, which means something only while the tag, the
        // bubble and the caption have the same parent.
        QVERIFY(tag->geometry().bottom() < bubble->y());
        QVERIFY(caption->y() > bubble->geometry().bottom());
        QVERIFY(tag->alignment() & Qt::AlignRight);
        QCOMPARE(tag->geometry().right(), row->width() - 1);
        // The colour given in the item has to arrive in the label's own palette.
        QCOMPARE(caption->palette().color(caption->foregroundRole()), QColor(0xff, 0xd9, 0x66));
        QCOMPARE(tag->palette().color(tag->foregroundRole()).lightness() > ChatView::side_of(QStringLiteral("other")).fill.lightness(), true);
    }

    void the_tail_stays_last() {
        Shown s;
        auto* card = new QLabel(QStringLiteral("카드"));
        // The host puts its own widgets into the tail. The layout makes the tail their parent, so
        // they live as long as it does.
        s.view.tail()->layout()->addWidget(card);
        s.view.set_items(conversation(3));
        s.view.add_note(QStringLiteral("알림"));
        // Because of the note, this replaces all rows. The tail and the card in it must come
        // through that untouched.
        s.view.set_items(conversation(5));
        QVERIFY(settle(s.view));
        QWidget* body = s.view.tail()->parentWidget();
        const int tail_top = s.view.tail()->mapTo(body, QPoint(0, 0)).y();
        // Each row's lower edge is compared with the tail's top in the coordinates of their common
        // body.
        for (QWidget* row : s.view.rows())
            QVERIFY(row->mapTo(body, QPoint(0, row->height())).y() <= tail_top);
        QCOMPARE(card->parentWidget(), s.view.tail());

        s.view.ensure_visible(card);
        QScrollBar* bar = s.view.get_v_scroll_bar();
        // Either the bar has reached its end, where the tail is, or everything fits and there is
        // nothing to scroll.
        QVERIFY(bar->value() == bar->maximum() || bar->maximum() == 0);
    }

    void a_click_on_a_link_hands_its_target_over_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("web");
        // The scheme is taken off, and the rest is handed over as written: %20 stays %20 and is
        // not turned into a space.
        QTest::newRow("file") << QStringLiteral("file:src/app%20main.cpp") << QStringLiteral("src/app%20main.cpp") << QString();
        QTest::newRow("web") << QStringLiteral("https://example.com/a?b=1") << QString() << QStringLiteral("https://example.com/a?b=1");
        // Whatever is not a file link goes out through web_open unchanged; the choice of what to
        // do with it lies with the receiver of the signal.
        QTest::newRow("other scheme") << QStringLiteral("javascript:alert(1)") << QString() << QStringLiteral("javascript:alert(1)");
        // Agent text names files of its work folder only: the rest never reaches the viewer.
        QTest::newRow("absolute file") << QStringLiteral("file:/etc/passwd") << QString() << QString();
        // One folder down and two up ends above the start, so the path is refused although it
        // begins inside the folder. Both columns are empty for such rows, meaning that neither
        // signal comes.
        QTest::newRow("file above the folder") << QStringLiteral("file:src/../../secret") << QString() << QString();
    }
    void a_click_on_a_link_hands_its_target_over() {
        QFETCH(QString, target);
        QFETCH(QString, file);
        QFETCH(QString, web);
        Shown s;
        QSignalSpy files(&s.view, &ChatView::file_open);
        QSignalSpy webs(&s.view, &ChatView::web_open);
        // The colour lies inside the link, as in real replies, and the coloured text must still be
        // found as a link.
        const QString bb = QStringLiteral("여기를 보세요: [url=%1][color=#7cc4ff]링크 글자[/color][/url] 끝").arg(target);
        s.view.set_items({item(QStringLiteral("them"), bb, {{QStringLiteral("plain"), QStringLiteral("여기를 보세요: 링크 글자 끝")}})});
        QVERIFY(settle(s.view));
        ChatText* label = s.view.bubble_texts().first();
        QString href;
        const std::optional<QPointF> at = link_point(label, &href);
        QVERIFY2(at, "no link found in the bubble");
        // The target reaches the document unchanged, even in the rows where a click will open
        // nothing. The refusal thus comes with the click.
        QCOMPARE(href, target);
        QTest::mouseClick(label, Qt::LeftButton, {}, at->toPoint());
        // An empty column stands for no signal at all, so a link that sends both signals, or the
        // wrong one, fails in one of these two lines.
        QCOMPARE(files.size(), file.isEmpty() ? 0 : 1);
        QCOMPARE(webs.size(), web.isEmpty() ? 0 : 1);
        if (!file.isEmpty())
            QCOMPARE(files.first().first().toString(), file);
        if (!web.isEmpty())
            QCOMPARE(webs.first().first().toString(), web);

        // A press on the link dragged away selects text and opens nothing.
        QTest::mousePress(label, Qt::LeftButton, {}, at->toPoint());
        // Far from the link, near the bubble's top left corner, so that the movement counts as
        // selecting.
        QTest::mouseMove(label, QPoint(2, 2));
        QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(2, 2));
        // Still the count from the click before: one for a link that opens, none for a refused
        // one.
        QCOMPARE(files.size() + webs.size(), file.isEmpty() && web.isEmpty() ? 0 : 1);
        QVERIFY(!label->selected_text().isEmpty());
    }

    // An agent's Markdown reply: each of its links keeps its target and goes through the view's one
    // link handler, a web link to the web, a file link to the viewer.
    void the_links_of_a_markdown_reply_open_through_the_view() {
        Shown s;
        QSignalSpy files(&s.view, &ChatView::file_open);
        QSignalSpy webs(&s.view, &ChatView::web_open);
        // The reply has a web link with & in its address, a file name with a space, which does not
        // become a link, and a path with a line number.
        const QString reply = QStringLiteral("## 끝\n[설계 노트](https://example.com/a?b=1&c=2) 와 src/app main.cpp, docs/plan.md:3");
        s.view.set_items({item(QStringLiteral("them"), LaptopViewer::markdown_to_bbcode(reply, true),
                               {{QStringLiteral("plain"), reply}})});
        QVERIFY(settle(s.view));
        ChatText* label = s.view.bubble_texts().first();
        const QList<std::pair<QString, QPointF>> links = link_points(label);
        QStringList targets;
        // One link can give several entries, so the targets are gathered once each, in the order
        // they appear in the text.
        for (const auto& [target, at] : links) {
            if (!targets.contains(target))
                targets << target;
        }
        // The ":3" is not part of the target, and the name with the space is missing from the
        // list.
        QCOMPARE(targets, QStringList({QStringLiteral("https://example.com/a?b=1&c=2"), QStringLiteral("file:docs/plan.md")}));
        for (const QString& target : targets) {
            // This finds an entry for sure, because the targets were taken from the same list; the
            // iterator can be used without a check.
            const auto link = std::find_if(links.begin(), links.end(), [&](const auto& l) { return l.first == target; });
            QTest::mouseClick(label, Qt::LeftButton, {}, link->second.toPoint());
        }
        QCOMPARE(webs.size(), 1);
        QCOMPARE(webs.first().first().toString(), QStringLiteral("https://example.com/a?b=1&c=2"));
        QCOMPARE(files.size(), 1);
        QCOMPARE(files.first().first().toString(), QStringLiteral("docs/plan.md"));
    }

    void a_touch_on_a_link_waits_for_the_selection() {
        ChatView view(true);
        view.resize(600, 700);
        view.show();
        bool busy = true;
        // The hook takes the place of a real selection: while it answers true, the view has to
        // treat text as selected.
        view.selection_busy = [&busy] { return busy; };
        QSignalSpy webs(&view, &ChatView::web_open);
        view.set_items({item(QStringLiteral("them"), QStringLiteral("[url=https://example.com][color=#7cc4ff]example.com[/color][/url]"),
                             {{QStringLiteral("plain"), QStringLiteral("example.com")}})});
        QVERIFY(settle(view));
        ChatText* label = view.bubble_texts().first();
        QString href;
        const std::optional<QPointF> at = link_point(label, &href);
        QVERIFY2(at, "no link found in the bubble");
        QTest::mouseClick(label, Qt::LeftButton, {}, at->toPoint());
        // On a touch view the link is handled a turn later. The event loop has to run before the
        // count, or 0 would be true for any link.
        QVERIFY(settle(view));
        QCOMPARE(webs.size(), 0); // text is selected: the tap opens nothing
        busy = false;
        QTest::mouseClick(label, Qt::LeftButton, {}, at->toPoint());
        // Checked before the event loop runs again: the click alone must not have sent the signal.
        QCOMPARE(webs.size(), 0); // one turn later, after the selection has seen the touch
        QVERIFY(settle(view));
        QCOMPARE(webs.size(), 1);
        QVERIFY(label->selected_text().isEmpty()); // a touch screen's mouse selects nothing
    }

    void the_mouse_selects_and_copies_text() {
        Shown s;
        s.view.set_items({item(QStringLiteral("them"), QStringLiteral("첫째 줄 글\n둘째 줄 글"))});
        QVERIFY(settle(s.view));
        ChatText* label = s.view.bubble_texts().first();
        // From the top left corner to the bottom right one, so the drag covers both lines.
        QTest::mousePress(label, Qt::LeftButton, {}, QPoint(1, 3));
        QTest::mouseMove(label, QPoint(label->width() - 1, label->height() - 2));
        QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(label->width() - 1, label->height() - 2));
        // The line break comes out as a plain newline, the same in the selection and on the
        // clipboard.
        QCOMPARE(label->selected_text(), QStringLiteral("첫째 줄 글\n둘째 줄 글"));
        QTest::keyClick(label, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("첫째 줄 글\n둘째 줄 글"));

        // A double click takes one word; a click elsewhere in the view drops the selection.
        const QPoint word = QPoint(3, 3);
        // The word ends before the space, which is not taken along.
        QTest::mouseDClick(label, Qt::LeftButton, {}, word);
        QCOMPARE(label->selected_text(), QStringLiteral("첫째"));
        s.view.tail()->setFocusPolicy(Qt::ClickFocus);
        // Moves the focus with the mouse as its reason, as a click on the tail would. The label
        // loses the focus, and with it the selection.
        s.view.tail()->setFocus(Qt::MouseFocusReason);
        QVERIFY(label->selected_text().isEmpty());
    }

    void picture_tiles_show_what_the_loader_answers_data() {
        QTest::addColumn<bool>("picture");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("shown");
        // The last column is the text the tile shows after the answer: nothing when the picture
        // came, the view's own text when there is neither picture nor error, and the error itself
        // when there is one.
        QTest::newRow("picture") << true << QString() << QString();
        QTest::newRow("none") << false << QString() << QStringLiteral("그림 없음");
        QTest::newRow("failure") << false << QStringLiteral("받지 못했어요") << QStringLiteral("받지 못했어요");
    }
    void picture_tiles_show_what_the_loader_answers() {
        QFETCH(bool, picture);
        QFETCH(QString, error);
        QFETCH(QString, shown);
        Shown s;
        QStringList asked;
        QList<ChatView::ImageDone> pending;
        // The loader keeps the callbacks and answers none of them, so the test decides when each
        // picture arrives and can look at the tiles before that.
        s.view.image_loader = [&](const QString& path, ChatView::ImageDone done) {
            asked.append(path);
            pending.append(std::move(done));
        };
        const QJsonArray paths{QStringLiteral("chat/a.png"), QStringLiteral("chat/b.jpg")};
        s.view.set_items({item(QStringLiteral("me"), QStringLiteral("그림 두 장"), {{QStringLiteral("images"), paths}})});
        QVERIFY(settle(s.view));
        // Each picture is asked for once, in the order of the item's list.
        QCOMPARE(asked, (QStringList{QStringLiteral("chat/a.png"), QStringLiteral("chat/b.jpg")}));
        QWidget* row = s.view.rows().first();
        const auto tile_labels = [&] {
            QStringList out;
            // A hidden label counts as an empty text, so a picture that covers its label and a
            // label without text read the same.
            for (QLabel* l : row->findChildren<QLabel*>())
                out.append(l->isVisible() ? l->text() : QString());
            return out;
        };
        QCOMPARE(tile_labels(), (QStringList{QStringLiteral("…"), QStringLiteral("…")}));

        QPixmap pm(300, 200);
        pm.fill(Qt::red);
        // Only the first tile gets its answer; the second must go on showing that it waits.
        pending.at(0)(picture ? pm : QPixmap(), error);
        QCOMPARE(tile_labels(), (QStringList{shown, QStringLiteral("…")}));

        // Tiles sit above the bubble, on its side.
        QWidget* tile = row->findChildren<QLabel*>().first()->parentWidget();
        QCOMPARE(tile->size(), QSize(ChatView::TILE, ChatView::TILE));
        const QWidget* bubble = s.view.bubble_texts().first();
        QVERIFY(tile->mapTo(row, QPoint(0, tile->height())).y() <= bubble->y());

        // A click opens the picture; a drag opens nothing.
        QSignalSpy opened(&s.view, &ChatView::image_open);
        QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(60, 60));
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.first().first().toString(), QStringLiteral("chat/a.png"));
        QTest::mousePress(tile, Qt::LeftButton, {}, QPoint(60, 60));
        // Released 15 px below the press: that counts as a drag, and the number of signals stays
        // at the one from the click.
        QTest::mouseRelease(tile, Qt::LeftButton, {}, QPoint(60, 75));
        QCOMPARE(opened.size(), 1);

        // An answer for a tile that has gone meanwhile does nothing.
        s.view.set_items({});
        free_removed();
        // The second callback is still held here although its tile was freed just above. Calling
        // it must neither reach the deleted widget nor bring a row back.
        pending.at(1)(pm, QString());
        QVERIFY(s.view.rows().isEmpty());
    }

    void tiles_without_a_loader_read_no_picture() {
        Shown s;
        s.view.set_items({item(QStringLiteral("them"), QStringLiteral("그림"),
                               {{QStringLiteral("images"), QJsonArray{QStringLiteral("x.png")}}})});
        // Without a loader there is nothing to wait for, so the tile shows the text for a missing
        // picture at once, with no turn of the event loop and no waiting sign.
        QCOMPARE(s.view.rows().first()->findChild<QLabel*>()->text(), QStringLiteral("그림 없음"));
    }
};

// Creates the QApplication and runs the slots, each _data slot before its test. As the class is
// declared in a .cpp, its .moc has to be included below it.
QTEST_MAIN(TestChatView)
#include "tst_chat_view.moc"
