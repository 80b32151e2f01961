#pragma once

#include "work/handoff/handoff.h"
#include "work/upload/uploader.h"

#include <QCoreApplication>
#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class BridgeClient;
class Clock;
class QWidget;

// A handoff card in the work window and the messenger: StepCard::build draws one record as the step
// card, laid out from StepCardLogic, and decides it with the handoff requests. The card never redraws
// itself: every finished request hands a record to the host, which draws a new card from it.
class StepCard {
public:
    // True draws handoff cards without their deciding buttons (an executive watches, the owner decides).
    static inline bool read_only = false;

    // Runs the upload of `paths` into `folder` of `employee`'s work folder for the card `card_id`, the
    // way Uploader::upload_all does. It belongs to the host, so that drawing the card again never ends
    // an upload; `status` and `done` are safe to call after the card is gone.
    using UploadStart = std::function<void(const QString& card_id, BridgeClient* bridge,
                                           const QString& employee, const QString& folder,
                                           const QStringList& paths, Uploader::Status status,
                                           Uploader::AllDone done)>;

    struct Host {
        BridgeClient* bridge = nullptr;
        // Called once per finished request: with the updated record and an empty failure, or with the
        // record the card was drawn from and the failure's text. Either way the host draws the card
        // again from `record` (passing the failure to build so that it shows).
        std::function<void(const QJsonObject& record, const QString& failure)> done;
        // Given: result files become links, and a tap hands over the sender (`employee` when the record
        // names none) and the decoded path.
        std::function<void(const QString& employee, const QString& path)> open_file;
        QString employee;
        // Given: the card has the button that talks to the employee apart from the card.
        std::function<void()> talk;
        // Given: the boss stage and handed-on steps have their upload buttons.
        UploadStart upload;
        // The clock of the close button's 4 s arming; the system clock when null.
        const Clock* clock = nullptr;
    };

    // The card for one record (a step, or for now any record that is not an ask or a plan); `failure`,
    // when not empty, is shown on it (the last request for this record failed).
    static QWidget* build(const Handoff& h, const Host& host, const QString& failure = QString(),
                          QWidget* parent = nullptr);
};

// A host's uploads of step cards, one run at a time per card id; a run outlives any card drawn for it.
class StepCardUploads : public QObject {
    Q_OBJECT

public:
    explicit StepCardUploads(QObject* parent = nullptr) : QObject(parent) {}

    // Starts the run for `card_id`; a run already going for that card keeps going and the new one is
    // refused with an error.
    void start(const QString& card_id, BridgeClient* bridge, const QString& employee, const QString& folder,
               const QStringList& paths, Uploader::Status status, Uploader::AllDone done);
    [[nodiscard]] bool running(const QString& card_id) const { return _runs.contains(card_id); }
    // A starter for StepCard::Host::upload that runs here.
    [[nodiscard]] StepCard::UploadStart starter();

private:
    QHash<QString, Uploader*> _runs;
};
