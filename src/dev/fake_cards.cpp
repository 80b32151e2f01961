#include "dev/fake_cards.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace {

const QString WRITER_LABEL = u"도윤"_s;
const QString EDITOR_LABEL = u"하은"_s;
const QString DESIGNER_LABEL = u"지훈"_s;
const QString STRANGER = u"zoe"_s;

QJsonObject to_writer() { return {{u"to"_s, FakeCards::WRITER}, {u"toLabel"_s, WRITER_LABEL}}; }

QJsonArray three(const QJsonValue& v) { return {v, v, v}; }

QJsonObject with(QJsonObject o, const QJsonObject& more) {
    for (auto it = more.begin(); it != more.end(); ++it)
        o.insert(it.key(), it.value());
    return o;
}

} // namespace

QJsonObject FakeCards::base() {
    return {{u"kind"_s, u"step"_s},
            {u"from"_s, EDITOR},
            {u"fromLabel"_s, EDITOR_LABEL},
            {u"prevLabel"_s, DESIGNER_LABEL},
            {u"status"_s, u"pending"_s},
            {u"done"_s, u"봄 기획안 초안을 다듬고 표지 문구를 정리했어요."_s},
            {u"artifacts"_s, QJsonArray{QJsonObject{{u"path"_s, u"out/봄_기획안.md"_s}, {u"ok"_s, true}},
                                        QJsonObject{{u"path"_s, u"out/표지_시안.png"_s}, {u"ok"_s, false}}}}};
}

QJsonObject FakeCards::opts() {
    return {{u"decide"_s, u"표지 문구를 어떤 방향으로 갈까요?"_s},
            {u"options"_s, QJsonArray{u"따뜻한 말투로 다시 쓰기"_s, u"지금 문구 그대로 두기"_s, u"짧은 한 줄로 줄이기"_s}},
            {u"optionTo"_s, QJsonArray{WRITER, u"@back"_s, STRANGER}},
            {u"optionToLabels"_s, QJsonArray{WRITER_LABEL, QString(), u"?소희"_s}},
            {u"suggested"_s, 1},
            {u"questions"_s, QJsonArray{u"표지에 회사 이름을 넣을까요?"_s}}};
}

QJsonArray FakeCards::sends() {
    return {QJsonObject{{u"text"_s, u"도윤에게 넘기기"_s}},
            QJsonObject{{u"text"_s, u"하은에게 결정 보내기"_s}},
            QJsonObject{{u"text"_s, u"하은에게 결정 보내기"_s},
                        {u"note"_s, u"결과 파일이 없어 다음 단계로 넘길 수 없어요. 결정과 답만 돌아갑니다."_s}}};
}

QStringList FakeCards::names() {
    return {u"decide"_s,   u"decideold"_s, u"bosstask"_s, u"bossonly"_s, u"approve"_s,  u"hold"_s,
            u"cont"_s,     u"lost"_s,      u"revision"_s, u"boss"_s,     u"bossback"_s, u"queued"_s,
            u"rewound"_s,  u"done"_s,      u"rejected"_s, u"replaced"_s, u"ask"_s,      u"asklost"_s,
            u"askdone"_s,  u"askside"_s,   u"plan"_s,     u"planlost"_s, u"plandone"_s};
}

QList<QJsonObject> FakeCards::parts(const QString& name) {
    const QString text = u"초안을 넘겨요. 표지 문구만 한 번 더 봐 주세요."_s;
    const QString boss_task = u"표지 사진을 골라 올려 주세요."_s;
    const QString choice = u"따뜻한 말투로 다시 쓰기"_s;
    const QJsonObject back3{{u"optionTo"_s, three(u"@back"_s)}, {u"optionToLabels"_s, three(QString())}};
    if (name == QLatin1String("decide"))
        return {opts(),
                {{u"sends"_s, sends()},
                 {u"text"_s, text},
                 {u"rewindTargets"_s, QJsonArray{QJsonObject{{u"name"_s, WRITER},
                                                             {u"label"_s, WRITER_LABEL},
                                                             {u"role"_s, u"작가"_s},
                                                             {u"stage"_s, u"초안 쓰기"_s}}}}}};
    if (name == QLatin1String("decideold"))
        return {opts(), with(to_writer(), {{u"text"_s, text}})};
    if (name == QLatin1String("bosstask"))
        return {opts(), with(to_writer(), {{u"bossTask"_s, boss_task},
                                           {u"optionTo"_s, three(WRITER)},
                                           {u"optionToLabels"_s, three(WRITER_LABEL)}})};
    if (name == QLatin1String("bossonly"))
        return {{{u"bossTask"_s, boss_task}}};
    if (name == QLatin1String("approve"))
        return {with(to_writer(), {{u"text"_s, text},
                                   {u"splitLabels"_s, QJsonArray{WRITER_LABEL, DESIGNER_LABEL}},
                                   {u"offPipeline"_s, true},
                                   {u"bounce"_s, true}})};
    if (name == QLatin1String("hold"))
        return {opts(), with(back3, {{u"holdFor"_s, u"최종 검토"_s}})};
    if (name == QLatin1String("cont"))
        return {opts(), with(back3, {{u"nextOwnLabel"_s, u"교정 보기"_s}})};
    if (name == QLatin1String("lost"))
        return {{{u"toText"_s, u"소희 (편집자)"_s}, {u"artifacts"_s, QJsonArray()}}};
    if (name == QLatin1String("revision"))
        return {with(to_writer(), {{u"revision"_s, true}, {u"artifacts"_s, QJsonArray()}, {u"text"_s, text}})};
    if (name == QLatin1String("boss"))
        return {with(to_writer(), {{u"status"_s, u"boss"_s}, {u"bossTask"_s, boss_task}, {u"choice"_s, choice}})};
    if (name == QLatin1String("bossback"))
        return {{{u"status"_s, u"boss"_s}, {u"bossTask"_s, boss_task}}};
    if (name == QLatin1String("queued"))
        return {with(to_writer(), {{u"status"_s, u"queued"_s},
                                   {u"waitJoin"_s, u"x"_s},
                                   {u"waitLabels"_s, QJsonArray{DESIGNER_LABEL, EDITOR_LABEL}},
                                   {u"bossFiles"_s, QJsonArray{u"boss/표지_사진.jpg"_s}}})};
    if (name == QLatin1String("rewound"))
        return {with(to_writer(), {{u"status"_s, u"delivered"_s}, {u"rewind"_s, true}})};
    if (name == QLatin1String("done"))
        return {{{u"status"_s, u"done"_s}, {u"choice"_s, choice}}};
    if (name == QLatin1String("rejected"))
        return {{{u"status"_s, u"rejected"_s}, {u"feedback"_s, u"표지 문구가 너무 길어요. 절반으로 줄여 주세요."_s}}};
    if (name == QLatin1String("replaced"))
        return {{{u"status"_s, u"rejected"_s}, {u"why"_s, u"replaced"_s}}};
    const QString ask = u"도윤님, 3장 숫자의 출처를 알려 줄 수 있나요?"_s;
    if (name == QLatin1String("ask"))
        return {with(to_writer(), {{u"kind"_s, u"ask"_s}, {u"text"_s, ask}, {u"round"_s, 4}})};
    if (name == QLatin1String("asklost"))
        return {{{u"kind"_s, u"ask"_s}, {u"toText"_s, u"소희"_s}, {u"remote_matches"_s, QJsonArray()}, {u"text"_s, ask}}};
    if (name == QLatin1String("askdone"))
        return {with(to_writer(), {{u"kind"_s, u"ask"_s},
                                   {u"status"_s, u"done"_s},
                                   {u"text"_s, ask},
                                   {u"result"_s, u"통계청 2026년 자료예요. 링크는 out/출처.md에 적어 두었어요."_s}})};
    if (name == QLatin1String("askside"))
        return {with(to_writer(), {{u"kind"_s, u"ask"_s}, {u"status"_s, u"delivered"_s}, {u"side"_s, true}, {u"text"_s, ask}})};
    const QString plan = u"봄 기획안을 둘로 나눠 진행할게요."_s;
    if (name == QLatin1String("plan"))
        return {{{u"kind"_s, u"plan"_s},
                 {u"text"_s, plan},
                 {u"gather"_s, true},
                 {u"taskLabels"_s, QJsonArray{u"도윤 (작가)"_s, u"하은 (편집자)"_s}},
                 {u"tasks"_s, QJsonArray{QJsonObject{{u"to"_s, WRITER},
                                                     {u"text"_s, u"본문 초안 쓰기"_s},
                                                     {u"deliverable"_s, u"out/본문.md"_s}},
                                         QJsonObject{{u"to"_s, EDITOR},
                                                     {u"text"_s, u"표지와 목차 다듬기"_s},
                                                     {u"deliverable"_s, u"out/목차.md"_s}}}}}};
    if (name == QLatin1String("planlost"))
        return {{{u"kind"_s, u"plan"_s},
                 {u"text"_s, plan},
                 {u"tasks"_s, QJsonArray{QJsonObject{{u"to"_s, WRITER}, {u"toText"_s, WRITER_LABEL}, {u"text"_s, u"본문 초안 쓰기"_s}},
                                         QJsonObject{{u"to"_s, QJsonValue::Null},
                                                     {u"toText"_s, u"소희"_s},
                                                     {u"text"_s, u"사진 고르기"_s},
                                                     {u"deliverable"_s, u"out/사진.md"_s}}}}}};
    if (name == QLatin1String("plandone"))
        return {{{u"kind"_s, u"plan"_s},
                 {u"status"_s, u"done"_s},
                 {u"text"_s, plan},
                 {u"tasks"_s, QJsonArray{QJsonObject{{u"to"_s, WRITER}, {u"toText"_s, WRITER_LABEL}, {u"text"_s, u"본문 초안 쓰기"_s}},
                                         QJsonObject{{u"to"_s, EDITOR}, {u"toText"_s, EDITOR_LABEL}, {u"text"_s, u"표지와 목차 다듬기"_s}}}}}};
    return {};
}

std::optional<QJsonObject> FakeCards::build(const QString& name, int n) {
    if (!names().contains(name))
        return std::nullopt;
    QJsonObject record = base();
    for (const QJsonObject& part : parts(name))
        record = with(record, part);
    record.insert(u"id"_s, u"fake-%1-%2"_s.arg(n).arg(name));
    return record;
}

QJsonObject FakeCards::question() {
    QJsonArray options;
    const char* labels[][2] = {{"지금 고치기", "바로 고치고 결과를 보여 드릴게요."},
                               {"내일 고치기", "오늘 일을 마친 뒤 내일 아침에 고칠게요."},
                               {"그대로 두기", "지금 상태로 두고 다음 일로 넘어갈게요."}};
    for (const auto& l : labels)
        options.append(QJsonObject{{u"label"_s, QString::fromUtf8(l[0])}, {u"description"_s, QString::fromUtf8(l[1])}});
    return {{u"questions"_s, QJsonArray{QJsonObject{{u"header"_s, u"고칠 때"_s},
                                                    {u"question"_s, u"찾은 오류를 언제 고칠까요?"_s},
                                                    {u"multiSelect"_s, false},
                                                    {u"options"_s, options}}}}};
}

QJsonObject FakeCards::done_entry(bool short_text) {
    return {{u"role"_s, u"employee"_s},
            {u"kind"_s, u"done"_s},
            {u"text"_s, short_text ? u"일을 끝냈어요."_s
                                   : u"말씀하신 일을 모두 끝냈어요. 결과를 한 번 확인해 주세요."_s},
            {u"ts"_s, now_ts()}};
}

QString FakeCards::now_ts() {
    return QDateTime::currentDateTimeUtc().toString(u"yyyy-MM-dd'T'HH:mm:ss"_s) + u'Z';
}
