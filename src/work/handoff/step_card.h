#pragma once

#include "work/handoff/handoff.h"
#include "work/handoff/handoff_requests.h"
#include "work/upload/uploader.h"

#include <QCoreApplication>
#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class BridgeClient;
class Clock;
class QWidget;

// A handoff card in the work window and the messenger: StepCard::build draws one record as the step
// card, the ask card or the plan card, laid out from StepCardLogic, and decides it with the handoff
// requests. The card never redraws itself: every finished request hands a record to the host, which
// draws a new card from it.
class StepCard {
public:
    // True draws handoff cards without their deciding buttons (an executive watches, the owner decides).
    static inline bool read_only = false;

    // What the host answers a finished request with: the updated record and an empty failure, or the
    // record the card was drawn from and the failure's text.
    using Done = std::function<void(const QJsonObject& record, const QString& failure)>;

    // The boss's files for one card: where they go is asked with `handoff.bossdir`, they are uploaded
    // there, and the request that `submission` makes of the uploaded paths is sent; its answer goes to
    // the host's Done like any other request of the card. `status` hears the texts of the card's upload
    // row, and `failed` that the row may be pressed again (a failed `handoff.bossdir` or upload).
    struct UploadJob {
        Handoff h;
        QStringList paths;
        std::function<HandoffRequests::Request(const QStringList& files)> submission;
        Uploader::Status status;
        std::function<void()> failed;
    };
    // Runs a job. The job belongs to the host, so that drawing the card again never ends an upload.
    using UploadStart = std::function<void(BridgeClient* bridge, const Done& done, UploadJob job)>;
    // For a card drawn again: whether a job of the card `card_id` is still running; if so its texts go
    // from now on to `status` (the last one at once) and the end of a failed run to `failed`.
    using UploadFollow = std::function<bool(const QString& card_id, Uploader::Status status,
                                            std::function<void()> failed)>;

    struct Host {
        BridgeClient* bridge = nullptr;
        // Called once per finished request; either way the host draws the card again from `record`
        // (passing the failure to build so that it shows).
        Done done;
        // Given: result files become links, and a tap hands over the sender (`employee` when the record
        // names none) and the decoded path.
        std::function<void(const QString& employee, const QString& path)> open_file;
        QString employee;
        // Given: the card has the button that talks to the employee apart from the card. An ask card
        // without it is the messenger's: the boss answers or lets the employee go on, right on the card.
        std::function<void()> talk;
        // Given: a pending ask without a receiver offers the colleagues found on other floors (the record's
        // `remote_matches`); pressing one hands its match here, and the relay answers `done` once.
        std::function<void(const QJsonObject& match, Done done)> relay;
        // Given: the boss stage and handed-on steps have their upload buttons (StepCardUploads gives
        // both); `follow` lets a card drawn again show the upload still running for it.
        UploadStart upload;
        UploadFollow follow;
        // The clock of the close button's 4 s arming; the system clock when null.
        const Clock* clock = nullptr;
    };

    // The card for one record: the ask card for kind `ask`, the plan card for kind `plan`, the step
    // card for any other; `failure`, when not empty, is shown on it (the last request for this record
    // failed).
    static QWidget* build(const Handoff& h, const Host& host, const QString& failure = QString(),
                          QWidget* parent = nullptr);
};

// A host's uploads of step cards, one job at a time per card id; a job outlives any card drawn for it
// and ends when its submission has been answered.
class StepCardUploads : public QObject {
    Q_OBJECT

public:
    explicit StepCardUploads(QObject* parent = nullptr) : QObject(parent) {}

    // A job for a card that has one running is refused: its row hears why and may be pressed again.
    void start(BridgeClient* bridge, const StepCard::Done& done, StepCard::UploadJob job);
    bool follow(const QString& card_id, Uploader::Status status, std::function<void()> failed);
    [[nodiscard]] bool running(const QString& card_id) const { return _jobs.contains(card_id); }
    // The callbacks of StepCard::Host that run here.
    [[nodiscard]] StepCard::UploadStart starter();
    [[nodiscard]] StepCard::UploadFollow follower();

private:
    struct Job {
        StepCard::UploadJob job;
        QString last; // the row's last text
    };
    void _say(const std::shared_ptr<Job>& job, const QString& text);
    void _fail(const std::shared_ptr<Job>& job, const QString& text);

    QHash<QString, std::shared_ptr<Job>> _jobs;
};
