#pragma once

#include <QColor>
#include <QFrame>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

class Visits;
class QLabel;
class QLayout;
class QPushButton;
class QVBoxLayout;

// The host's guests panel: the bosses of other companies knocking at the door, each to let in or to
// refuse, and the guests inside, each to send out; every knock and guest can also be reported or
// blocked. A prompt (a question with its choices) takes the list's place while it asks. Every knock
// that Visits holds stays listed until it is answered, however many arrive while the panel shows.
class KnockPanel : public QFrame {
    Q_OBJECT

public:
    explicit KnockPanel(Visits* visits, QWidget* parent = nullptr);
    QPointer<Visits> visits;

    // Shows, ends any prompt and rebuilds.
    void open();
    // Redraws the list; runs by itself on Visits' changes while the panel shows and no prompt asks.
    void rebuild();

    // "{name} 사장님 ({company})", or "{name} 사장님" without a company.
    [[nodiscard]] static QString who(const QJsonObject& k);
    // The notice of a new knock, as the panel and the owner's toast show it.
    [[nodiscard]] static QString knocked(const QJsonObject& k);

    // What the panel shows: every text of the list in order (labels and buttons), whether a prompt
    // asks, and the note line.
    [[nodiscard]] QStringList lines() const;
    [[nodiscard]] bool asking() const { return _asking; }
    [[nodiscard]] QString note() const;
    [[nodiscard]] QPushButton* close_button() const { return _close; }

signals:
    // A guest inside is to be sent out at once; emitted before his visit is ended or blocked.
    void kick_requested(const QJsonObject& account_visit);

private:
    struct Option {
        QString label;
        QColor fill;
        std::function<void()> action;
    };

    void _clear();
    QLabel* _text(const QString& text, const QString& style, int min_width = 0);
    QPushButton* _full_button(QLayout* into, const QString& text, const QColor& fill,
                              std::function<void()> action);
    void _safety_row(const QJsonObject& rec, bool inside);
    void _prompt(const QString& text, const QList<Option>& options, const QString& back = {});
    void _report(const QJsonObject& rec, bool inside);
    void _ask_block(const QJsonObject& rec, bool inside);
    void _block(const QJsonObject& rec, bool inside);
    // After let in, refuse, send out and block of the record with this id.
    void _complete(const QString& id, bool ok, const QString& message);

    QPushButton* _close = nullptr;
    QVBoxLayout* _list = nullptr;
    QLabel* _note = nullptr;
    QList<QWidget*> _items;
    bool _asking = false;
    // Knocks and guests whose answer, sending out or block is awaited: a list redrawn meanwhile (a poll)
    // keeps their buttons disabled.
    QSet<QString> _busy;
};
