<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ko">
    <context>
        <name>AskRelay</name>
        <message>
            <source>%1층 %2</source>
            <translation>Floor %1 %2</translation>
        </message>
        <message>
            <source>보내지 못했어요</source>
            <translation>Could not send it</translation>
        </message>
    </context>
    <context>
        <name>BoardApp</name>
        <message>
            <source>줄 서 있음</source>
            <translation>Queued</translation>
        </message>
        <message>
            <source>넘김이 승인됐는데 받을 직원이 아직 다른 일을 하고 있어요. 끝나면 바로 전달돼요.</source>
            <translation>The handoff is approved, but its receiver is still on other work. It goes over as soon as that is done.</translation>
        </message>
        <message>
            <source>줄 서 있는 업무가 없어요.</source>
            <translation>No works are queued.</translation>
        </message>
        <message>
            <source>진행 중</source>
            <translation>In progress</translation>
        </message>
        <message>
            <source>직원이 지금 일하고 있어요.</source>
            <translation>An employee is working on it now.</translation>
        </message>
        <message>
            <source>지금 진행 중인 업무가 없어요.</source>
            <translation>No works are in progress.</translation>
        </message>
        <message>
            <source>사장님 차례</source>
            <translation>Boss&apos;s turn</translation>
        </message>
        <message>
            <source>사장님이 결정하거나 직접 할 일이 있어요. 누르면 메신저의 카드로 가요.</source>
            <translation>Something for you to decide or do yourself. Tap to go to the card in the messenger.</translation>
        </message>
        <message>
            <source>사장님이 할 일이 없어요.</source>
            <translation>Nothing waits for you.</translation>
        </message>
        <message>
            <source>끝남(오늘)</source>
            <translation>Done (today)</translation>
        </message>
        <message>
            <source>오늘 끝난 업무예요.</source>
            <translation>Works finished today.</translation>
        </message>
        <message>
            <source>오늘 끝난 업무가 없어요.</source>
            <translation>No works finished today.</translation>
        </message>
        <message>
            <source>방금 전</source>
            <translation>just now</translation>
        </message>
        <message>
            <source>%1분 전</source>
            <translation>%1 min ago</translation>
        </message>
        <message>
            <source>%1시간 전</source>
            <translation>%1 h ago</translation>
        </message>
        <message>
            <source>%1일 전</source>
            <translation>%1 d ago</translation>
        </message>
        <message>
            <source>방금째</source>
            <translation>just now</translation>
        </message>
        <message>
            <source>%1분째</source>
            <translation>for %1 min</translation>
        </message>
        <message>
            <source>%1시간째</source>
            <translation>for %1 h</translation>
        </message>
        <message>
            <source>%1일째</source>
            <translation>for %1 d</translation>
        </message>
        <message>
            <source>사장님</source>
            <translation>Boss</translation>
        </message>
        <message>
            <source>현황을 받지 못했어요</source>
            <translation>Could not get the board</translation>
        </message>
        <message>
            <source>아직 팀이 없어요. &apos;팀&apos; 앱에서 팀을 만들면 팀의 업무를 여기서 볼 수 있어요.</source>
            <translation>No teams yet. Make a team in the Teams app to see its works here.</translation>
        </message>
        <message>
            <source>칸반</source>
            <translation>Kanban</translation>
        </message>
        <message>
            <source>흐름</source>
            <translation>Flow</translation>
        </message>
        <message>
            <source>불러오는 중...</source>
            <translation>Loading...</translation>
        </message>
        <message>
            <source>%1: %2  (좌우로 밀면 옆 칸)</source>
            <translation>%1: %2  (swipe sideways for the next column)</translation>
        </message>
        <message>
            <source>업무 외 작업 중 (아직 보고 전)</source>
            <translation>Busy outside the works (not reported yet)</translation>
        </message>
        <message>
            <source>일하는 중</source>
            <translation>Working</translation>
        </message>
        <message>
            <source>⇉ 동시에 %1갈래</source>
            <translation>⇉ %1 branches at once</translation>
        </message>
        <message>
            <source>결정 카드: %1</source>
            <translation>Decision card: %1</translation>
        </message>
        <message>
            <source>승인 대기: %1</source>
            <translation>Awaiting approval: %1</translation>
        </message>
        <message>
            <source>%1 → %2 (확인 요청)</source>
            <translation>%1 → %2 (question)</translation>
        </message>
        <message>
            <source>사장님 결정 대기</source>
            <translation>Awaiting your decision</translation>
        </message>
        <message>
            <source>사장님 할 일 중</source>
            <translation>Your task under way</translation>
        </message>
        <message>
            <source>전달 대기</source>
            <translation>Waiting to be delivered</translation>
        </message>
        <message>
            <source>받아서 진행</source>
            <translation>Taken up</translation>
        </message>
        <message>
            <source>끝남</source>
            <translation>Done</translation>
        </message>
        <message>
            <source>닫힘</source>
            <translation>Closed</translation>
        </message>
        <message>
            <source>거쳐 온 길 (%1)</source>
            <translation>The way so far (%1)</translation>
        </message>
        <message>
            <source>아직 카드가 없어요.</source>
            <translation>No cards yet.</translation>
        </message>
        <message>
            <source>← 목록</source>
            <translation>← List</translation>
        </message>
        <message>
            <source>이 업무는 이제 목록에 없어요 (어제 이전에 끝났어요).</source>
            <translation>This work is no longer on the list (it finished before today).</translation>
        </message>
        <message>
            <source>지시: 사장님 · 처음 맡은 사람 %1 · %2 시작</source>
            <translation>Ordered by: you · first taken by %1 · started %2</translation>
        </message>
        <message>
            <source>지시: 임원 %1 · 처음 맡은 사람 %2 · %3 시작</source>
            <translation>Ordered by: executive %1 · first taken by %2 · started %3</translation>
        </message>
        <message>
            <source>지시: 직원 보고로 시작 · 처음 맡은 사람 %1 · %2 시작</source>
            <translation>Began from an employee&apos;s report · first taken by %1 · started %2</translation>
        </message>
        <message>
            <source>지금: %1</source>
            <translation>Now: %1</translation>
        </message>
        <message>
            <source>지금: 동시에 %1갈래</source>
            <translation>Now: %1 branches at once</translation>
        </message>
        <message>
            <source>결정 카드 보기</source>
            <translation>Open the decision card</translation>
        </message>
        <message>
            <source>대화 보기</source>
            <translation>Open the chat</translation>
        </message>
        <message>
            <source>끝난 걸로 표시</source>
            <translation>Mark as done</translation>
        </message>
        <message>
            <source>처리하지 못했어요</source>
            <translation>Could not do it</translation>
        </message>
        <message>
            <source>업무 고르기</source>
            <translation>Pick a work</translation>
        </message>
        <message>
            <source>전체</source>
            <translation>All</translation>
        </message>
        <message>
            <source>지금 보여 줄 업무가 없어요.</source>
            <translation>No works to show right now.</translation>
        </message>
        <message>
            <source>⧗ 모두 끝나면 모아서</source>
            <translation>⧗ Gathered when all are done</translation>
        </message>
        <message>
            <source>↺ 처음으로: %1</source>
            <translation>↺ Back to: %1</translation>
        </message>
        <message>
            <source>동시에</source>
            <translation>At once</translation>
        </message>
        <message>
            <source>갈래 (사장님이 카드에서 고름)</source>
            <translation>Choice (you pick on the card)</translation>
        </message>
        <message>
            <source>흐름 밖에서 진행 중</source>
            <translation>Running outside the flow</translation>
        </message>
        <message>
            <source>결과물 %1</source>
            <translation>Deliverable %1</translation>
        </message>
        <message>
            <source>⧗ 앞 갈래가 모두 끝나면 시작</source>
            <translation>⧗ Starts when all branches before it are done</translation>
        </message>
        <message>
            <source>● 일하는 중</source>
            <translation>● Working</translation>
        </message>
        <message>
            <source>● 사장님 확인 대기</source>
            <translation>● Waiting for you</translation>
        </message>
        <message>
            <source>○ 대기</source>
            <translation>○ Idle</translation>
        </message>
        <message>
            <source>○ 퇴근</source>
            <translation>○ Off work</translation>
        </message>
        <message>
            <source>○ 출근 중</source>
            <translation>○ Starting</translation>
        </message>
        <message>
            <source>이 팀은 팀장 %1님이 목표를 나눠 맡기고, 그 지시대로 일이 진행돼요. (정해 둔 흐름 대신 팀장 방식)</source>
            <translation>In this team the lead %1 splits the goals and hands them out, and the work follows those orders. (The lead&apos;s way instead of a set flow)</translation>
        </message>
        <message>
            <source>팀장 · 나눌 계획 세우는 중</source>
            <translation>Lead · planning the split</translation>
        </message>
        <message>
            <source>팀장 · 나눠 맡김</source>
            <translation>Lead · handed out</translation>
        </message>
        <message>
            <source>⇉ 동시에 %1명</source>
            <translation>⇉ %1 people at once</translation>
        </message>
        <message>
            <source>⧗ 모아서 팀장에게</source>
            <translation>⧗ Gathered back to the lead</translation>
        </message>
        <message>
            <source>팀장 · 모아서 정리</source>
            <translation>Lead · putting it together</translation>
        </message>
        <message>
            <source>이 팀은 정해 둔 흐름이 없어요. &apos;팀&apos; 앱에서 흐름을 만들면 단계별로 볼 수 있어요. 지금은 실제로 넘긴 순서로 보여 드려요.</source>
            <translation>This team has no set flow. Make one in the Teams app to see the works stage by stage. For now they show in the order they were really handed on.</translation>
        </message>
        <message>
            <source>지금</source>
            <translation>Now</translation>
        </message>
        <message>
            <source>끝냄</source>
            <translation>Finished</translation>
        </message>
    </context>
    <context>
        <name>BossApp</name>
        <message>
            <source>취소</source>
            <translation>Cancel</translation>
        </message>
    </context>
    <context>
        <name>BossLaptop</name>
        <message>
            <source>닫기</source>
            <translation>Close</translation>
        </message>
        <message>
            <source>◆ 손님</source>
            <translation>◆ Guest</translation>
        </message>
        <message>
            <source>◆ 임원 OS</source>
            <translation>◆ Executive OS</translation>
        </message>
        <message>
            <source>◆ 사장 OS</source>
            <translation>◆ Boss OS</translation>
        </message>
        <message>
            <source>%1의 도구</source>
            <translation>%1's tools</translation>
        </message>
        <message>
            <source>뒤로</source>
            <translation>Back</translation>
        </message>
        <message>
            <source>덮기 ✕</source>
            <translation>Close ✕</translation>
        </message>
        <message>
            <source>랩탑 덮기 (Esc)</source>
            <translation>Close the laptop (Esc)</translation>
        </message>
        <message>
            <source>창 닫기</source>
            <translation>Close window</translation>
        </message>
        <message>
            <source>내리기</source>
            <translation>Minimise</translation>
        </message>
        <message>
            <source>바탕화면</source>
            <translation>Desktop</translation>
        </message>
        <message>
            <source>손님</source>
            <translation>Guest</translation>
        </message>
        <message>
            <source>임원</source>
            <translation>Executive</translation>
        </message>
        <message>
            <source>%1님, 어서 오세요.
이 층에는 아직 같이 쓸 수 있는 앱이 없어요.</source>
            <translation>Welcome, %1.
This floor has no apps to share yet.</translation>
        </message>
        <message>
            <source>%1님, 어서 오세요.
이 층의 앱을 누르면
사장님께 사용을 요청할 수 있어요.</source>
            <translation>Welcome, %1.
Tap an app on this floor
to ask the boss for access.</translation>
        </message>
        <message>
            <source>%1월 %2일 %3요일</source>
            <translation>%3, %1/%2</translation>
        </message>
        <message>
            <source>%1
%2님, 오늘도 화이팅!</source>
            <translation>%1
Have a great day, %2!</translation>
        </message>
        <message>
            <source>%1
사장님, 오늘도 화이팅!</source>
            <translation>%1
Have a great day, boss!</translation>
        </message>
        <message>
            <source>%1님, 오늘도 화이팅!
아래 Dock에서 앱을 여세요.</source>
            <translation>Have a great day, %1!
Open an app from the Dock below.</translation>
        </message>
        <message>
            <source>사장님, 오늘도 화이팅!
아래 Dock에서 앱을 여세요.</source>
            <translation>Have a great day, boss!
Open an app from the Dock below.</translation>
        </message>
        <message>
            <source>%1월 %2일 (%3) %4</source>
            <translation>%3 %1/%2 %4</translation>
        </message>
        <message>
            <source>일</source>
            <translation>Sun</translation>
        </message>
        <message>
            <source>월</source>
            <translation>Mon</translation>
        </message>
        <message>
            <source>화</source>
            <translation>Tue</translation>
        </message>
        <message>
            <source>수</source>
            <translation>Wed</translation>
        </message>
        <message>
            <source>목</source>
            <translation>Thu</translation>
        </message>
        <message>
            <source>금</source>
            <translation>Fri</translation>
        </message>
        <message>
            <source>토</source>
            <translation>Sat</translation>
        </message>
        <message>
            <source>오전 %1</source>
            <translation>%1 AM</translation>
        </message>
        <message>
            <source>오후 %1</source>
            <translation>%1 PM</translation>
        </message>
        <message>
            <source>%1년 %2월 %3일 (%4)</source>
            <translation>%4, %2/%3/%1</translation>
        </message>
        <message>
            <source>설명</source>
            <translation>About this</translation>
        </message>
        <message>
            <source>홈 화면</source>
            <translation>Home screen</translation>
        </message>
        <message>
            <source>도구를 불러오지 못했습니다</source>
            <translation>Could not load the tools</translation>
        </message>
        <message>
            <source>지금은 Claude 직원만 도구를 쓸 수 있습니다.</source>
            <translation>For now only Claude employees can use tools.</translation>
        </message>
        <message>
            <source>받아 둔 도구가 없습니다. 사장 OS의 [팩토리]나 [마켓]에서 먼저 받으세요.</source>
            <translation>No tools are installed yet. Get some first from [Factory] or [Market] in the Boss OS.</translation>
        </message>
        <message>
            <source>팩토리</source>
            <translation>Factory</translation>
        </message>
        <message>
            <source>마켓 (켜면 [연결]에서 로그인)</source>
            <translation>Market (once on, sign in under [Connections])</translation>
        </message>
        <message>
            <source>켜고 끄면 직원이 대화를 이어받아 다시 뜹니다 (일하는 중이면 끝난 뒤).</source>
            <translation>Switching a tool restarts the employee, who carries on the conversation (after the current work, if it is working).</translation>
        </message>
        <message>
            <source>알맞은 일에 먼저 쓰게 하기</source>
            <translation>Use it first for fitting work</translation>
        </message>
        <message>
            <source>켜면 직원에게 &apos;이런 일에는 이 도구를 먼저 써라&apos;는 안내를 넣습니다</source>
            <translation>When ticked, the employee is told: &apos;for work like this, use this tool first&apos;</translation>
        </message>
        <message>
            <source>바꾸지 못했습니다</source>
            <translation>Could not change it</translation>
        </message>
        <message>
            <source>적용했습니다 (직원을 다시 띄웠습니다).</source>
            <translation>Applied (the employee was restarted).</translation>
        </message>
        <message>
            <source>저장했습니다. 직원이 일을 끝내면 적용됩니다.</source>
            <translation>Saved. It applies once the employee finishes its work.</translation>
        </message>
        <message>
            <source>불러오는 중…</source>
            <translation>Loading…</translation>
        </message>
        <message>
            <source>확인</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>사장님께 사용을 요청했어요. 사장님이 허락하면 바로 열 수 있어요.</source>
            <translation>You have asked the boss to use it. You can open it as soon as the boss allows it.</translation>
        </message>
        <message>
            <source>이 앱을 쓰려면 사장님의 허락이 필요해요. 사장님께 사용을 요청할까요?</source>
            <translation>This app needs the boss&apos;s permission. Ask the boss to let you use it?</translation>
        </message>
        <message>
            <source>취소</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>요청하기</source>
            <translation>Ask</translation>
        </message>
        <message>
            <source>요청하지 못했어요</source>
            <translation>Could not ask</translation>
        </message>
        <message>
            <source>사장님께 요청했어요. 허락하면 이 아이콘으로 열 수 있어요.</source>
            <translation>You asked the boss. Once it is allowed, this icon opens it.</translation>
        </message>
        <message>
            <source>앱을 열지 못했어요</source>
            <translation>Could not open the app</translation>
        </message>
        <message>
            <source>집 PC가 보낸 앱 주소가 올바르지 않아요</source>
            <translation>The app address from the home PC is not valid</translation>
        </message>
    </context>
    <context>
        <name>BridgeClient</name>
        <message>
            <source>연결을 종료했습니다</source>
            <translation>The connection was closed</translation>
        </message>
        <message>
            <source>요청이 너무 커서 보내지 못했어요</source>
            <translation>The request is too large to send</translation>
        </message>
        <message>
            <source>연결 실패</source>
            <translation>Connection failed</translation>
        </message>
        <message>
            <source>연결 끊김</source>
            <translation>Connection lost</translation>
        </message>
    </context>
    <context>
        <name>ChatImages</name>
        <message>
            <source>이 파일은 읽을 수 없어요</source>
            <translation>This file cannot be read</translation>
        </message>
        <message>
            <source>고른 파일을 읽지 못했습니다</source>
            <translation>Could not read the chosen file</translation>
        </message>
        <message>
            <source>이 이미지는 읽을 수 없어요 (png, jpg, webp, gif 만)</source>
            <translation>This picture cannot be read (png, jpg, webp and gif only)</translation>
        </message>
        <message>
            <source>이미지를 준비하지 못했어요</source>
            <translation>Could not prepare the picture</translation>
        </message>
        <message>
            <source>붙여 넣은 그림을 읽지 못했어요</source>
            <translation>Could not read the pasted picture</translation>
        </message>
    </context>
    <context>
        <name>ChatText</name>
        <message>
            <source>복사</source>
            <translation>Copy</translation>
        </message>
        <message>
            <source>모두 선택</source>
            <translation>Select all</translation>
        </message>
    </context>
    <context>
        <name>ChatView</name>
        <message>
            <source>그림 없음</source>
            <translation>No picture</translation>
        </message>
    </context>
    <context>
        <name>CommuteScene</name>
        <message>
            <source>로그인</source>
            <translation>Sign in</translation>
        </message>
        <message>
            <source>어디로?</source>
            <translation>Where to?</translation>
        </message>
    </context>
    <context>
        <name>CompanyApp</name>
        <message>
            <source>차단을 풀었어요</source>
            <translation>Unblocked</translation>
        </message>
        <message>
            <source>하지 못했어요</source>
            <translation>Could not do it</translation>
        </message>
        <message>
            <source>quorvel 계정(구글·애플)으로 로그인해야 쓸 수 있습니다.</source>
            <translation>Sign in with a quorvel account (Google or Apple) to use this.</translation>
        </message>
        <message>
            <source>회사</source>
            <translation>Company</translation>
        </message>
        <message>
            <source>사장 이름</source>
            <translation>Boss&apos;s name</translation>
        </message>
        <message>
            <source>아직 정하지 않았어요</source>
            <translation>Not set yet</translation>
        </message>
        <message>
            <source>바꾸기</source>
            <translation>Change</translation>
        </message>
        <message>
            <source>정하기</source>
            <translation>Set</translation>
        </message>
        <message>
            <source>회사 이름</source>
            <translation>Company name</translation>
        </message>
        <message>
            <source>사장 이름과 회사 이름은 다른 사장님과 겹칠 수 없어요 (띄어쓰기·대소문자는 같은 것으로 봐요).</source>
            <translation>Boss and company names cannot be the same as another boss&apos;s (spaces and capitals count as the same).</translation>
        </message>
        <message>
            <source>회사 주소</source>
            <translation>Company address</translation>
        </message>
        <message>
            <source>복사</source>
            <translation>Copy</translation>
        </message>
        <message>
            <source>회사 주소를 복사했어요</source>
            <translation>Copied the company address</translation>
        </message>
        <message>
            <source>다른 사장님이 우리 회사를 찾아올 때 쓰는 주소예요. 자동으로 정해졌고 다른 회사와 겹치지 않아요.</source>
            <translation>Other bosses use this address to visit your company. It was chosen for you and no other company has it.</translation>
        </message>
        <message>
            <source>층 (집 PC)</source>
            <translation>Floors (home PCs)</translation>
        </message>
        <message>
            <source>아직 층이 없습니다. PC 에 quorvel 를 설치하고 이 계정으로 로그인하면 층이 생깁니다.</source>
            <translation>No floors yet. Install quorvel on a PC and sign in with this account to add a floor.</translation>
        </message>
        <message>
            <source>지금 여기</source>
            <translation>Here now</translation>
        </message>
        <message>
            <source>켜짐</source>
            <translation>On</translation>
        </message>
        <message>
            <source>PC 꺼짐</source>
            <translation>PC off</translation>
        </message>
        <message>
            <source>%1F  %2  · %3</source>
            <translation>%1F  %2  · %3</translation>
        </message>
        <message>
            <source>이름</source>
            <translation>Name</translation>
        </message>
        <message>
            <source>빼기</source>
            <translation>Remove</translation>
        </message>
        <message>
            <source>층 사이 이동은 사무실의 엘리베이터 앞에서 [건드리기] 하세요. 최대 %1층까지 됩니다.</source>
            <translation>To move between floors, tap [Touch] at the office elevator. Up to %1 floors.</translation>
        </message>
        <message>
            <source>다른 회사</source>
            <translation>Other companies</translation>
        </message>
        <message>
            <source>다른 사장님에게 받은 초대 코드로 그 회사에 임원으로 들어갑니다. 들어간 회사에는 1층 출입문에서 [건드리기] 해서 갑니다.</source>
            <translation>Join another boss&apos;s company as an executive with the invite code you got. Reach a company you joined by tapping [Touch] at the ground-floor door.</translation>
        </message>
        <message>
            <source>임원으로 참여</source>
            <translation>Join as executive</translation>
        </message>
        <message>
            <source>· %1 (%2 사장님) 임원</source>
            <translation>· Executive at %1 (boss %2)</translation>
        </message>
        <message>
            <source>차단한 사람</source>
            <translation>Blocked people</translation>
        </message>
        <message>
            <source>차단한 사람이 없어요. 노크 창에서 [차단]을 누르면 그 사람은 우리 회사에 노크할 수 없어요.</source>
            <translation>Nobody is blocked. Press [Block] in the knock window and that person can no longer knock at your company.</translation>
        </message>
        <message>
            <source> (%1)</source>
            <translation> (%1)</translation>
        </message>
        <message>
            <source>차단 풀기</source>
            <translation>Unblock</translation>
        </message>
        <message>
            <source>이름을 적어 주세요</source>
            <translation>Please write a name</translation>
        </message>
        <message>
            <source>저장</source>
            <translation>Save</translation>
        </message>
        <message>
            <source>취소</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>층 빼기</source>
            <translation>Remove floor</translation>
        </message>
        <message>
            <source>%1 층을 뺄까요?
그 집 PC 는 이 계정에서 빠지고, 다시 넣으려면 그 PC 에서 로그인을 다시 해야 합니다.
(그 PC 의 직원과 대화 기록은 그 PC 에 그대로 남습니다)</source>
            <translation>Remove the floor %1?
That home PC leaves this account; to add it again, sign in on that PC again.
(Its employees and conversations stay on that PC)</translation>
        </message>
    </context>
    <context>
        <name>ConnectPanel</name>
        <message>
            <source>&lt; 처음으로</source>
            <translation>&lt; Back to start</translation>
        </message>
        <message>
            <source>주소로 직접 접속 (개발용)</source>
            <translation>Connect by address (for developers)</translation>
        </message>
        <message>
            <source>다른 회사 방문 (노크)</source>
            <translation>Visit another company (knock)</translation>
        </message>
        <message>
            <source>초대 코드로 임원 참여</source>
            <translation>Join as an executive with an invite code</translation>
        </message>
        <message>
            <source>다시 불러오기</source>
            <translation>Reload</translation>
        </message>
        <message>
            <source>로그아웃</source>
            <translation>Log out</translation>
        </message>
        <message>
            <source>다시 시도</source>
            <translation>Try again</translation>
        </message>
        <message>
            <source>다른 곳 고르기</source>
            <translation>Choose another place</translation>
        </message>
        <message>
            <source>출근하기</source>
            <translation>Go to work</translation>
        </message>
        <message>
            <source>간편 연결로 돌아가기</source>
            <translation>Back to easy connection</translation>
        </message>
        <message>
            <source>집 PC 주소</source>
            <translation>Home PC address</translation>
        </message>
        <message>
            <source>포트</source>
            <translation>Port</translation>
        </message>
        <message>
            <source>접속 키 (~/.office-bridge/token)</source>
            <translation>Access key (~/.office-bridge/token)</translation>
        </message>
        <message>
            <source>이 기기에는 보안 저장소가 없어 접속 키를 이번 실행 동안만 기억해요.</source>
            <translation>This device has no secure storage, so the access key is kept only until the app closes.</translation>
        </message>
        <message>
            <source>다시 로그인해 주세요</source>
            <translation>Please sign in again</translation>
        </message>
        <message>
            <source>구글이나 애플 계정으로 다시 로그인하면 이어서 쓸 수 있어요.</source>
            <translation>Sign in again with your Google or Apple account to carry on.</translation>
        </message>
        <message>
            <source>로그인하기</source>
            <translation>Sign in</translation>
        </message>
        <message>
            <source>첫 출근 준비</source>
            <translation>Getting ready for day one</translation>
        </message>
        <message>
            <source>구글이나 애플 계정으로 로그인하면 시작해요.
내 회사로 출근하거나, 다른 회사에 손님·임원으로 갈 수 있어요.</source>
            <translation>Sign in with your Google or Apple account to begin.
Go to work at your company, or visit another one as a guest or an executive.</translation>
        </message>
        <message>
            <source>로그인하고 시작하기</source>
            <translation>Sign in and start</translation>
        </message>
        <message>
            <source>출근하는 중</source>
            <translation>On the way to work</translation>
        </message>
        <message>
            <source>사무실 문을 여는 중</source>
            <translation>Opening the office door</translation>
        </message>
        <message>
            <source>주소로 직접 접속</source>
            <translation>Connect by address</translation>
        </message>
        <message>
            <source>개발용: 집 PC의 주소와 접속 키로 바로 접속해요.</source>
            <translation>For developers: connect straight to a home PC with its address and access key.</translation>
        </message>
        <message>
            <source>구글 또는 애플 계정으로 로그인합니다. 기기마다 처음 한 번만 하면 돼요.
로그인 창에서 [연결]을 누르면 자동으로 여기로 돌아옵니다.</source>
            <translation>Sign in with your Google or Apple account. You only do this once per device.
Press [Connect] in the sign-in window and you come back here by yourself.</translation>
        </message>
        <message>
            <source>로그인 창을 닫았거나 '문제가 발생했습니다'가 나오면 아래 버튼을 눌러 주세요. 새 로그인 창을 열어요.</source>
            <translation>If you closed the sign-in window or it says 'Something went wrong', press the button below. It opens a new sign-in window.</translation>
        </message>
        <message>
            <source>quorvel 로그인</source>
            <translation>quorvel sign-in</translation>
        </message>
        <message>
            <source>새 로그인 창 열기</source>
            <translation>Open a new sign-in window</translation>
        </message>
        <message>
            <source>로그인 창 열기</source>
            <translation>Open the sign-in window</translation>
        </message>
        <message>
            <source>quorvel가 이미 켜져 있어요</source>
            <translation>quorvel is already running</translation>
        </message>
        <message>
            <source>이 PC에서 quorvel 앱이 이미 켜져 있어요. 먼저 켠 앱을 써 주세요.
이 창은 닫아도 돼요. 먼저 켠 앱을 끈 뒤라면 [다시 시도]를 눌러 주세요.</source>
            <translation>The quorvel app is already running on this PC. Please use the one you opened first.
You can close this window. If you have closed the other app, press [Try again].</translation>
        </message>
        <message>
            <source>길이 막혔어요</source>
            <translation>The road is blocked</translation>
        </message>
        <message>
            <source>quorvel에 연결하지 못했습니다.
%1</source>
            <translation>Could not connect to quorvel.
%1</translation>
        </message>
        <message>
            <source>출근길 여는 중</source>
            <translation>Opening the road to work</translation>
        </message>
        <message>
            <source>quorvel에 연결하고 있어요</source>
            <translation>Connecting to quorvel</translation>
        </message>
        <message>
            <source>오늘도 출근해 볼까요?</source>
            <translation>Shall we go to work today?</translation>
        </message>
        <message>
            <source>%1 사장님, 오늘도 출근해 볼까요?</source>
            <translation>%1, shall we go to work today?</translation>
        </message>
        <message>
            <source>quorvel에 연결하고 있어요...</source>
            <translation>Connecting to quorvel...</translation>
        </message>
        <message>
            <source>갈 수 있는 곳을 불러오고 있어요...</source>
            <translation>Loading the places you can go...</translation>
        </message>
        <message>
            <source>%1층 %2</source>
            <translation>Floor %1 %2</translation>
        </message>
        <message>
            <source>%1 · %2</source>
            <translation>%1 · %2</translation>
        </message>
        <message>
            <source>아직 내 회사가 없어요. 집 PC에 quorvel를 설치하고 이 계정으로 로그인하면 여기에 생겨요.</source>
            <translation>You have no company yet. Install quorvel on a home PC and sign in with this account, and it shows up here.</translation>
        </message>
        <message>
            <source>집 PC가 모두 꺼져 있어요. 집 PC를 켜면 출근할 수 있어요.</source>
            <translation>All home PCs are off. Turn one on to go to work.</translation>
        </message>
        <message>
            <source>지난번에 있던 %1의 집 PC가 꺼져 있어 %2(으)로 출근해요</source>
            <translation>The home PC of %1, where you were last time, is off, so you go to %2</translation>
        </message>
        <message>
            <source>%1(으)로 출근해요</source>
            <translation>Going to %1</translation>
        </message>
        <message>
            <source>주소, 포트, 접속 키를 모두 입력하세요.</source>
            <translation>Enter the address, the port and the access key.</translation>
        </message>
        <message>
            <source>출근 완료!</source>
            <translation>At work!</translation>
        </message>
        <message>
            <source>오늘도 좋은 하루 되세요.</source>
            <translation>Have a good day.</translation>
        </message>
        <message>
            <source>집 PC에 다시 연결하는 중 (%1/4)</source>
            <translation>Connecting to the home PC again (%1/4)</translation>
        </message>
        <message>
            <source>%1
주소, 포트, 접속 키를 확인하세요.</source>
            <translation>%1
Check the address, the port and the access key.</translation>
        </message>
        <message>
            <source>문이 열리지 않아요</source>
            <translation>The door does not open</translation>
        </message>
        <message>
            <source>집 PC(%1)에 접속하지 못했어요.
(%2)

집 PC가 켜져 있고 quorvel가 켜져 있는지 확인해 주세요.</source>
            <translation>Could not reach the home PC (%1).
(%2)

Check that the home PC is on and quorvel is running.</translation>
        </message>
        <message>
            <source>집 PC도 최신 버전이고 quorvel 계정으로 로그인되어 있어야 합니다 (집 PC에서 ./quorvel status).</source>
            <translation>The home PC must also be up to date and signed in to your quorvel account (./quorvel status on the home PC).</translation>
        </message>
        <message>
            <source>로그아웃했어요. 다음에는 처음부터 다시 로그인합니다.</source>
            <translation>Logged out. Next time you sign in from the beginning.</translation>
        </message>
        <message>
            <source>%1 · %2 사장님 회사 · %3시간 %4분 남음</source>
            <translation>%1 · %2's company · %3 h %4 min left</translation>
        </message>
        <message>
            <source>%1 · %2 사장님 회사 · %3분 남음</source>
            <translation>%1 · %2's company · %3 min left</translation>
        </message>
        <message>
            <source>%1 · %2 사장님 회사</source>
            <translation>%1 · %2's company</translation>
        </message>
        <message>
            <source>손님으로 방문 중</source>
            <translation>Visiting as a guest</translation>
        </message>
        <message>
            <source>다시 들어가기</source>
            <translation>Go back in</translation>
        </message>
        <message>
            <source>방문 끝내기</source>
            <translation>End the visit</translation>
        </message>
        <message>
            <source>노크하고 기다리는 중</source>
            <translation>Knocked, waiting</translation>
        </message>
        <message>
            <source>%1 · %2 사장님 회사에 노크했어요. 문을 열어 주면 바로 들어가요.</source>
            <translation>You knocked at %1 · %2's company. You go in as soon as the door opens.</translation>
        </message>
        <message>
            <source>%1 층에 들어가지 못했어요.
(%2)

문이 열리는 데 1분쯤 걸릴 수 있어요. 다시 해 보거나 방문을 끝낼 수 있어요.</source>
            <translation>Could not get into %1.
(%2)

The door may take about a minute to open. Try again or end the visit.</translation>
        </message>
        <message>
            <source>설치하기</source>
            <translation>Install</translation>
        </message>
        <message>
            <source>로그인 창 다시 열기</source>
            <translation>Open the sign-in window again</translation>
        </message>
        <message>
            <source>돌아가기</source>
            <translation>Go back</translation>
        </message>
        <message>
            <source>이 Mac을 집 PC로 쓰기</source>
            <translation>Use this Mac as a home PC</translation>
        </message>
        <message>
            <source>이 PC를 집 PC로 쓰기</source>
            <translation>Use this PC as a home PC</translation>
        </message>
        <message>
            <source>설정 창에서 이어서 해 주세요. 끝나면 [다시 불러오기]를 눌러 주세요.</source>
            <translation>Please continue in the setup window. When it is done, press [Reload].</translation>
        </message>
        <message>
            <source>이 Mac도 집 PC로 쓰기</source>
            <translation>Use this Mac as a home PC too</translation>
        </message>
        <message>
            <source>이 Mac을 집 PC로</source>
            <translation>This Mac as a home PC</translation>
        </message>
        <message>
            <source>이 Mac에서 AI 직원들이 일하게 돼요. Mac이 켜져 있는 동안 폰이나 다른 PC에서 일을 맡길 수 있어요.
설치 파일(약 60MB)을 받고, 없으면 Claude Code도 같이 설치해요.</source>
            <translation>AI employees will work on this Mac. While the Mac is on, you can give them work from your phone or another PC.
This downloads the installer (about 60 MB) and also installs Claude Code if it is missing.</translation>
        </message>
        <message>
            <source>브라우저에서 이 앱과 같은 구글·애플 계정으로 로그인하고 [연결]을 눌러 주세요.</source>
            <translation>In the browser, sign in with the same Google or Apple account as this app and press [Connect].</translation>
        </message>
        <message>
            <source>설치하는 중</source>
            <translation>Installing</translation>
        </message>
        <message>
            <source>이 Mac이 집 PC가 됐어요</source>
            <translation>This Mac is now a home PC</translation>
        </message>
        <message>
            <source>폰이나 다른 PC에서도 같은 계정으로 로그인하면 이 Mac에 출근할 수 있어요.
Mac이 잠자기에 들면 직원도 멈춰요. 직원이 일하는 동안은 켜 두세요.</source>
            <translation>Sign in with the same account on your phone or another PC to go to work on this Mac.
When the Mac sleeps, the employees stop too. Keep it awake while they work.</translation>
        </message>
        <message>
            <source>기록: %1</source>
            <translation>Log: %1</translation>
        </message>
    </context>
    <context>
        <name>CredentialStore</name>
        <message>
            <source>저장된 값이 없습니다</source>
            <translation>Nothing is stored</translation>
        </message>
        <message>
            <source>보안 저장소를 쓰지 못했습니다</source>
            <translation>Could not use the secure storage</translation>
        </message>
    </context>
    <context>
        <name>DesktopLink</name>
        <message>
            <source>이 PC에서 quorvel 앱이 이미 켜져 있어요.</source>
            <translation>The quorvel app is already running on this PC.</translation>
        </message>
        <message>
            <source>연결 도우미(quorvel-link)가 멈췄습니다.</source>
            <translation>The connection helper (quorvel-link) stopped.</translation>
        </message>
    </context>
    <context>
        <name>ElevatorPanel</name>
        <message>
            <source>지금 여기</source>
            <translation>You are here</translation>
        </message>
        <message>
            <source>켜짐</source>
            <translation>On</translation>
        </message>
        <message>
            <source>PC 꺼짐</source>
            <translation>PC off</translation>
        </message>
        <message>
            <source>아직 층이 없어요</source>
            <translation>No floors yet</translation>
        </message>
        <message>
            <source>%1F · 지금 이 층이에요</source>
            <translation>%1F · You are on this floor</translation>
        </message>
        <message>
            <source>%1F 는 아직 없어요.
다른 PC 에 quorvel 를 설치하고 같은 계정으로 로그인하면 이 층이 생겨요.</source>
            <translation>There is no %1F yet.
Install quorvel on another PC and sign in with the same account to add this floor.</translation>
        </message>
        <message>
            <source>%1F %2 의 PC 가 꺼져 있어 갈 수 없어요</source>
            <translation>%1F %2: the PC is off, so you can't go there</translation>
        </message>
        <message>
            <source>  · 먼저 할 일 %1</source>
            <translation>  · %1 to do first</translation>
        </message>
        <message>
            <source>닫기</source>
            <translation>Close</translation>
        </message>
    </context>
    <context>
        <name>EmployeeSheet</name>
        <message>
            <source>%1 다시 출근하는 중...</source>
            <translation>Bringing %1 back to work...</translation>
        </message>
        <message>
            <source>%1이(가) 다시 출근했어요.</source>
            <translation>%1 is back at work.</translation>
        </message>
        <message>
            <source>다시 출근시키지 못했습니다</source>
            <translation>Could not bring them back to work</translation>
        </message>
        <message>
            <source>직원을 누르면 대화 보기, 이름·외관 바꾸기가 나옵니다.</source>
            <translation>Tap an employee to see the chat and change the name or look.</translation>
        </message>
        <message>
            <source>해고한 직원은 &apos;퇴사&apos;에 있고 다시 고용할 수 있습니다.</source>
            <translation>Fired employees are under &apos;Fired&apos; and can be hired again.</translation>
        </message>
        <message>
            <source>+ 채용</source>
            <translation>+ Hire</translation>
        </message>
        <message>
            <source>현재</source>
            <translation>Current</translation>
        </message>
        <message>
            <source>퇴사</source>
            <translation>Fired</translation>
        </message>
        <message>
            <source>퇴사한 직원이 없습니다</source>
            <translation>No fired employees</translation>
        </message>
        <message>
            <source>아직 직원이 없습니다</source>
            <translation>No employees yet</translation>
        </message>
        <message>
            <source>[+ 채용]으로 첫 직원을 뽑아 보세요</source>
            <translation>Hire your first one with [+ Hire]</translation>
        </message>
        <message>
            <source>%1 로그인 필요</source>
            <translation>%1 login needed</translation>
        </message>
        <message>
            <source>자기 폴더</source>
            <translation>Its own folder</translation>
        </message>
        <message>
            <source>기존 폴더</source>
            <translation>An existing folder</translation>
        </message>
        <message>
            <source>열어 둔 작업 창</source>
            <translation>An open work window</translation>
        </message>
        <message>
            <source>안전 모드 켜짐 · 다음에 다시 출근하면 꺼져요</source>
            <translation>Safe mode on · goes off when it next comes back to work</translation>
        </message>
        <message>
            <source>안전 모드 켜짐</source>
            <translation>Safe mode on</translation>
        </message>
        <message>
            <source>안전 모드 꺼짐 (사장님이 끔)</source>
            <translation>Safe mode off (turned off by the boss)</translation>
        </message>
        <message>
            <source>안전 모드 꺼짐 · 다음에 다시 출근하면 안전 모드가 켜져요</source>
            <translation>Safe mode off · comes on when it next comes back to work</translation>
        </message>
        <message>
            <source>안전 모드 꺼짐</source>
            <translation>Safe mode off</translation>
        </message>
        <message>
            <source>안전 모드 꺼짐 · %1</source>
            <translation>Safe mode off · %1</translation>
        </message>
        <message>
            <source>영문 이름  %1</source>
            <translation>English name  %1</translation>
        </message>
        <message>
            <source>상태  %1</source>
            <translation>Status  %1</translation>
        </message>
        <message>
            <source>폴더  %1</source>
            <translation>Folder  %1</translation>
        </message>
        <message>
            <source>방식  %1</source>
            <translation>Kind  %1</translation>
        </message>
        <message>
            <source>채용  %1</source>
            <translation>Hired  %1</translation>
        </message>
        <message>
            <source>작업 창  %1</source>
            <translation>Work window  %1</translation>
        </message>
        <message>
            <source>AI  %1 · %2</source>
            <translation>AI  %1 · %2</translation>
        </message>
        <message>
            <source>← 직원 목록</source>
            <translation>← Employees</translation>
        </message>
        <message>
            <source>대화</source>
            <translation>Chat</translation>
        </message>
        <message>
            <source>외관</source>
            <translation>Look</translation>
        </message>
        <message>
            <source>이름 바꾸기</source>
            <translation>Rename</translation>
        </message>
        <message>
            <source>도구 (팩토리·마켓에서 받은 것)</source>
            <translation>Tools (from the factory and the market)</translation>
        </message>
        <message>
            <source>연결 (외부 서비스 상태와 로그인)</source>
            <translation>Connections (outside services and their logins)</translation>
        </message>
        <message>
            <source>정보</source>
            <translation>Information</translation>
        </message>
        <message>
            <source>해고</source>
            <translation>Fire</translation>
        </message>
        <message>
            <source>재고용</source>
            <translation>Rehire</translation>
        </message>
        <message>
            <source>삭제</source>
            <translation>Delete</translation>
        </message>
        <message>
            <source>퇴근 상태</source>
            <translation>Gone home</translation>
        </message>
        <message>
            <source>다시 출근시키면 하던 대화를 이어받아요.</source>
            <translation>Bring it back to work and it carries on the conversation it had.</translation>
        </message>
        <message>
            <source>%1. 다시 출근시키면 하던 대화를 이어받아요.</source>
            <translation>%1. Bring it back to work and it carries on the conversation it had.</translation>
        </message>
        <message>
            <source>다시 출근</source>
            <translation>Back to work</translation>
        </message>
        <message>
            <source>새 이름</source>
            <translation>New name</translation>
        </message>
        <message>
            <source>이름을 바꾸지 못했습니다</source>
            <translation>Could not rename</translation>
        </message>
        <message>
            <source>저장</source>
            <translation>Save</translation>
        </message>
        <message>
            <source>AI와 모델</source>
            <translation>AI and model</translation>
        </message>
        <message>
            <source>모델 바꾸기</source>
            <translation>Change model</translation>
        </message>
        <message>
            <source>안전 모드</source>
            <translation>Safe mode</translation>
        </message>
        <message>
            <source>끄기</source>
            <translation>Turn off</translation>
        </message>
        <message>
            <source>켜기</source>
            <translation>Turn on</translation>
        </message>
        <message>
            <source>이 직원은 맡은 일 폴더 안에서만 일하고, 사장님 PC의 비밀번호·열쇠 같은 정보는 볼 수 없어요. 처음 가는 사이트나 되돌릴 수 없는 일은 사장님께 먼저 물어봐요.</source>
            <translation>This employee works only inside its work folder and cannot see passwords, keys and the like on the boss&apos;s PC. It asks the boss first before visiting a new site or doing anything that cannot be undone.</translation>
        </message>
        <message>
            <source>안전 모드가 꺼져 있어서 명령을 실행할 때마다 사장님께 물어봐요</source>
            <translation>Safe mode is off, so it asks the boss before every command</translation>
        </message>
        <message>
            <source>명령은 묻지 않고 실행해요 (되돌리기 어려운 것만 물어봐요)</source>
            <translation>Runs commands without asking (asks only for those hard to undo)</translation>
        </message>
        <message>
            <source>명령을 실행할 때마다 사장님께 물어봐요</source>
            <translation>Asks the boss before every command</translation>
        </message>
        <message>
            <source>매번 묻기</source>
            <translation>Ask every time</translation>
        </message>
        <message>
            <source>묻지 않기</source>
            <translation>Stop asking</translation>
        </message>
        <message>
            <source>저장했습니다. 직원이 다시 떠서 바로 적용됩니다.</source>
            <translation>Saved. The employee restarts and it applies right away.</translation>
        </message>
        <message>
            <source>저장했습니다. 직원이 지금 일을 끝내면 적용됩니다.</source>
            <translation>Saved. It applies once the employee finishes its current work.</translation>
        </message>
        <message>
            <source>페르소나</source>
            <translation>Persona</translation>
        </message>
        <message>
            <source>직무 (예: 디자이너)</source>
            <translation>Job (e.g. designer)</translation>
        </message>
        <message>
            <source>성격, 말투, 일하는 방식 (예: 꼼꼼한 리뷰어. 근거를 먼저 말한다.)</source>
            <translation>Character, tone, way of working (e.g. a careful reviewer who gives reasons first.)</translation>
        </message>
        <message>
            <source>저장하는 중...</source>
            <translation>Saving...</translation>
        </message>
        <message>
            <source>저장하지 못했습니다</source>
            <translation>Could not save</translation>
        </message>
        <message>
            <source>맡는 일</source>
            <translation>Takes on</translation>
        </message>
        <message>
            <source>예: 데이터를 보고 마케팅 방향안을 만든다</source>
            <translation>e.g. reads the data and drafts a marketing direction</translation>
        </message>
        <message>
            <source>결과물</source>
            <translation>Hands over</translation>
        </message>
        <message>
            <source>예: out/brief-날짜.md (목표, 타깃, 근거, 제안 2~3개)</source>
            <translation>e.g. out/brief-date.md (goal, audience, reasons, 2 or 3 proposals)</translation>
        </message>
        <message>
            <source>맡은 일</source>
            <translation>Role card</translation>
        </message>
        <message>
            <source>아직 정하지 않았어요. 정해 두면 팀원끼리 일을 넘길 때 누구에게 줄지 고르는 기준이 돼요.</source>
            <translation>Not set yet. Once set, it tells teammates whom to hand work to.</translation>
        </message>
        <message>
            <source>취소</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>고치기</source>
            <translation>Edit</translation>
        </message>
        <message>
            <source>승인</source>
            <translation>Approval</translation>
        </message>
        <message>
            <source>%1 · 승인은 사장님이 합니다.</source>
            <translation>%1 · the boss approves.</translation>
        </message>
        <message>
            <source>사장 승인 대기</source>
            <translation>Waiting for the boss&apos;s approval</translation>
        </message>
        <message>
            <source>팀  %1</source>
            <translation>Team  %1</translation>
        </message>
        <message>
            <source>이름·외관·모델·페르소나·도구는 사장님이 바꿉니다.</source>
            <translation>The boss changes the name, look, model, persona and tools.</translation>
        </message>
        <message>
            <source>외관을 바꾸지 못했습니다</source>
            <translation>Could not change the look</translation>
        </message>
        <message>
            <source>직원 해고</source>
            <translation>Fire employee</translation>
        </message>
        <message>
            <source>해고하지 못했습니다</source>
            <translation>Could not fire</translation>
        </message>
        <message>
            <source>%1님을 해고했습니다 ([퇴사]에서 재고용할 수 있습니다)</source>
            <translation>%1 was fired (you can rehire under [Fired])</translation>
        </message>
        <message>
            <source>직원 삭제</source>
            <translation>Delete employee</translation>
        </message>
        <message>
            <source>작업 폴더도 지우기</source>
            <translation>Also delete the work folder</translation>
        </message>
        <message>
            <source>%1 외관 바꾸기</source>
            <translation>Change the look of %1</translation>
        </message>
        <message>
            <source>%1 모델 목록을 받지 못했습니다</source>
            <translation>Could not get the %1 model list</translation>
        </message>
        <message>
            <source>%1 모델을 바꾸는 중...</source>
            <translation>Changing the model of %1...</translation>
        </message>
        <message>
            <source>모델을 바꾸지 못했습니다</source>
            <translation>Could not change the model</translation>
        </message>
        <message>
            <source>%1님이 %2(으)로 다시 시작합니다 (대화는 이어집니다)</source>
            <translation>%1 restarts with %2 (the conversation carries on)</translation>
        </message>
        <message>
            <source>%1님이 하던 일을 끝내면 %2(으)로 바꿉니다</source>
            <translation>%1 switches to %2 after finishing the current work</translation>
        </message>
        <message>
            <source>%1님을 해고할까요?
일만 멈추고 작업 폴더와 기록은 남아요. [퇴사]에서 다시 고용하거나 삭제할 수 있어요.</source>
            <translation>Fire %1?
Only the work stops; the work folder and records stay. You can rehire or delete under [Fired].</translation>
        </message>
        <message>
            <source>%1님을 완전히 삭제할까요?
직원 기록과 설정, 메신저 대화가 지워지고 되돌릴 수 없습니다. 같은 영문 이름(%2)으로 다시 채용할 수 있게 됩니다.

작업 폴더: %3</source>
            <translation>Delete %1 for good?
The employee&apos;s records, settings and messenger chats are erased; this cannot be undone. The same English name (%2) can be hired again.

Work folder: %3</translation>
        </message>
        <message>
            <source>(사장님 프로젝트 폴더라 그대로 둡니다)</source>
            <translation>(it is the boss&apos;s project folder, so it stays)</translation>
        </message>
        <message>
            <source>삭제하지 못했습니다</source>
            <translation>Could not delete</translation>
        </message>
        <message>
            <source>%1 삭제했습니다 (작업 폴더 포함)</source>
            <translation>Deleted %1 (with the work folder)</translation>
        </message>
        <message>
            <source>%1 삭제했습니다</source>
            <translation>Deleted %1</translation>
        </message>
        <message>
            <source>%1 다시 고용하는 중...</source>
            <translation>Rehiring %1...</translation>
        </message>
        <message>
            <source>다시 고용하지 못했습니다</source>
            <translation>Could not rehire</translation>
        </message>
        <message>
            <source>%1님이 다시 출근합니다</source>
            <translation>%1 is coming back to work</translation>
        </message>
        <message>
            <source>안전 모드 끄기</source>
            <translation>Turn off safe mode</translation>
        </message>
        <message>
            <source>%1님의 안전 모드를 끌까요?
안전 모드를 끄면 이 직원이 사장님 PC 전체를 볼 수 있어요. 믿을 수 있는 일에만 잠깐 끄세요.</source>
            <translation>Turn off safe mode for %1?
With safe mode off this employee can see your whole PC. Turn it off only briefly, for work you trust.</translation>
        </message>
        <message>
            <source>%1님 안전 모드를 켜는 중...</source>
            <translation>Turning on safe mode for %1...</translation>
        </message>
        <message>
            <source>%1님 안전 모드를 끄는 중...</source>
            <translation>Turning off safe mode for %1...</translation>
        </message>
        <message>
            <source>안전 모드를 바꾸지 못했어요</source>
            <translation>Could not change safe mode</translation>
        </message>
        <message>
            <source>%1님이 다시 시작합니다 (대화는 이어집니다)</source>
            <translation>%1 restarts (the conversation carries on)</translation>
        </message>
        <message>
            <source>%1님이 하던 일을 끝내면 적용합니다</source>
            <translation>It applies once %1 finishes the current work</translation>
        </message>
        <message>
            <source>바꾸지 못했어요</source>
            <translation>Could not change it</translation>
        </message>
        <message>
            <source>%1님은 이제 명령마다 물어봐요</source>
            <translation>%1 now asks before every command</translation>
        </message>
        <message>
            <source>%1님은 이제 명령을 묻지 않고 실행해요</source>
            <translation>%1 now runs commands without asking</translation>
        </message>
    </context>
    <context>
        <name>EngineGate</name>
        <message>
            <source>코드 복사</source>
            <translation>Copy code</translation>
        </message>
        <message>
            <source>브라우저에 나온 코드</source>
            <translation>Code shown in the browser</translation>
        </message>
        <message>
            <source>붙여넣기</source>
            <translation>Paste</translation>
        </message>
        <message>
            <source>코드 확인</source>
            <translation>Check code</translation>
        </message>
        <message>
            <source>브라우저 다시 열기</source>
            <translation>Open the browser again</translation>
        </message>
        <message>
            <source>나중에 하기</source>
            <translation>Later</translation>
        </message>
        <message>
            <source>다시 열기</source>
            <translation>Reopen</translation>
        </message>
        <message>
            <source>지금 설치하기</source>
            <translation>Install now</translation>
        </message>
        <message>
            <source>%1 설치가 필요해요</source>
            <translation>%1 needs to be installed</translation>
        </message>
        <message>
            <source>집 PC에 %1가 설치되어 있지 않아요. 지금 설치할까요?
[지금 설치하기]를 누르면 집 PC가 공식 설치 프로그램으로 설치해요 (1~2분). 설치가 끝나면 바로 로그인으로 넘어가요.
설치하면 집 PC 터미널에서도 %2 명령을 쓸 수 있게 설정돼요.</source>
            <translation>%1 is not installed on the home PC. Install it now?
With [Install now] the home PC installs it with the official installer (1-2 minutes). When it is done, sign-in follows right away.
The %2 command is then also set up in the home PC's terminal.</translation>
        </message>
        <message>
            <source>설치하는 중이에요...</source>
            <translation>Installing...</translation>
        </message>
        <message>
            <source>설치하는 중이에요. 1~2분 걸릴 수 있어요...</source>
            <translation>Installing. This can take 1-2 minutes...</translation>
        </message>
        <message>
            <source>설치를 시작하지 못했어요</source>
            <translation>Could not start the install</translation>
        </message>
        <message>
            <source>다시 설치하기</source>
            <translation>Install again</translation>
        </message>
        <message>
            <source>설치하지 못했어요</source>
            <translation>Could not install</translation>
        </message>
        <message>
            <source>집 PC에서 직접 설치하려면 터미널에서: %1</source>
            <translation>To install on the home PC yourself, in a terminal: %1</translation>
        </message>
        <message>
            <source>설치했어요. 로그인되어 있는지 확인하는 중...</source>
            <translation>Installed. Checking whether it is signed in...</translation>
        </message>
        <message>
            <source>%1를 설치했어요. 이제 로그인해 주세요.</source>
            <translation>%1 is installed. Please sign in now.</translation>
        </message>
        <message>
            <source>%1 로그인 시작</source>
            <translation>Start %1 sign-in</translation>
        </message>
        <message>
            <source>%1 로그인이 필요해요</source>
            <translation>%1 needs a sign-in</translation>
        </message>
        <message>
            <source>이 직원은 집 PC의 Codex로 일해요. 아직 ChatGPT(OpenAI) 계정이 로그인되어 있지 않아요.
[로그인 시작]을 누르면 브라우저와 코드가 나옵니다. 브라우저에 코드를 넣으면 하던 일로 돌아와요.</source>
            <translation>This employee works with Codex on the home PC. No ChatGPT (OpenAI) account is signed in yet.
[Start sign-in] shows a browser page and a code. Enter the code in the browser and you are back to what you were doing.</translation>
        </message>
        <message>
            <source>이 직원은 집 PC의 Google Antigravity로 일해요. 아직 Google 계정이 로그인되어 있지 않아요.
[로그인 시작]을 누르면 브라우저가 열립니다. 로그인하면 하던 일로 돌아와요.</source>
            <translation>This employee works with Google Antigravity on the home PC. No Google account is signed in yet.
[Start sign-in] opens the browser. Once you are signed in you are back to what you were doing.</translation>
        </message>
        <message>
            <source>직원은 집 PC의 Claude로 일해요. 아직 이 PC에 Claude 계정이 로그인되어 있지 않아요.
[로그인 시작]을 누르면 브라우저가 열립니다. 로그인(처음 한 번만)하면 하던 일로 돌아와요.</source>
            <translation>Employees work with Claude on the home PC. No Claude account is signed in on this PC yet.
[Start sign-in] opens the browser. Sign in (only the first time) and you are back to what you were doing.</translation>
        </message>
        <message>
            <source>로그인 주소를 만드는 중...</source>
            <translation>Preparing the sign-in address...</translation>
        </message>
        <message>
            <source>로그인을 시작하지 못했습니다</source>
            <translation>Could not start the sign-in</translation>
        </message>
        <message>
            <source>집 PC가 보낸 로그인 주소가 웹 주소(http, https)가 아니어서 열지 않았어요</source>
            <translation>The sign-in address from the home PC is not a web address (http, https), so it was not opened</translation>
        </message>
        <message>
            <source>브라우저에서 로그인하세요</source>
            <translation>Sign in through the browser</translation>
        </message>
        <message>
            <source>브라우저에서 ChatGPT 계정으로 로그인한 뒤, 아래 코드를 입력하세요. (15분 안에)
다른 기기의 브라우저여도 됩니다: %1</source>
            <translation>Sign in with your ChatGPT account in the browser, then enter the code below (within 15 minutes).
A browser on another device works too: %1</translation>
        </message>
        <message>
            <source>브라우저에서 코드를 넣기를 기다리는 중...</source>
            <translation>Waiting for the code to be entered in the browser...</translation>
        </message>
        <message>
            <source>브라우저에서 Google 계정으로 로그인하세요.
로그인이 끝나면 화면에 인증 코드가 나옵니다. 복사해서 아래에 붙여 넣으세요.</source>
            <translation>Sign in with your Google account in the browser.
When you are done an authorization code appears. Copy it and paste it below.</translation>
        </message>
        <message>
            <source>브라우저에서 Claude에 로그인하세요.
· 이 기기의 브라우저에서 로그인하면 코드를 입력해야 할 수 있어요: 화면에 나온 코드를 복사해 아래에 붙여 넣으세요.
· 집 PC에서 직접 로그인했다면 자동으로 넘어갑니다.</source>
            <translation>Sign in to Claude in the browser.
· Signing in from this device's browser may ask for a code: copy the code shown and paste it below.
· If you signed in on the home PC itself, this moves on by itself.</translation>
        </message>
        <message>
            <source>로그인이 끝나기를 기다리는 중...</source>
            <translation>Waiting for the sign-in to finish...</translation>
        </message>
        <message>
            <source>복사했습니다. 브라우저의 코드 칸에 붙여 넣으세요.</source>
            <translation>Copied. Paste it into the browser's code field.</translation>
        </message>
        <message>
            <source>복사해 둔 글이 없습니다. 브라우저에서 코드를 먼저 복사하세요.</source>
            <translation>Nothing has been copied. Copy the code in the browser first.</translation>
        </message>
        <message>
            <source>붙여 넣었습니다. [코드 확인]을 누르세요.</source>
            <translation>Pasted. Press [Check code].</translation>
        </message>
        <message>
            <source>코드를 붙여 넣어 주세요.</source>
            <translation>Please paste the code.</translation>
        </message>
        <message>
            <source>코드를 확인하는 중...</source>
            <translation>Checking the code...</translation>
        </message>
        <message>
            <source>코드를 보내지 못했습니다</source>
            <translation>Could not send the code</translation>
        </message>
        <message>
            <source>로그인이 끝나기를 기다리는 중... (코드가 틀렸다면 잠시 뒤 다시 입력해 주세요)</source>
            <translation>Waiting for the sign-in to finish... (if the code was wrong, enter it again in a moment)</translation>
        </message>
        <message>
            <source>시간이 지나 로그인이 끝나지 않았습니다. 다시 시작해 주세요.</source>
            <translation>The sign-in timed out. Please start again.</translation>
        </message>
    </context>
    <context>
        <name>ExecApp</name>
        <message>
            <source>채용·해고</source>
            <translation>Hire and fire</translation>
        </message>
        <message>
            <source>맡은 팀에 직원을 뽑고 내보낼 수 있습니다 (팀 작업 공간으로만)</source>
            <translation>Can hire and let go employees in the given teams (into team workspaces only)</translation>
        </message>
        <message>
            <source>직원 화면 보기</source>
            <translation>Watch employee screens</translation>
        </message>
        <message>
            <source>직원 랩탑에서 직원이 일하는 화면을 그대로 볼 수 있어요</source>
            <translation>Can watch an employee&apos;s screen at work on the employee&apos;s laptop</translation>
        </message>
        <message>
            <source>업무 지시</source>
            <translation>Instruction</translation>
        </message>
        <message>
            <source>채용</source>
            <translation>Hire</translation>
        </message>
        <message>
            <source>재고용</source>
            <translation>Rehire</translation>
        </message>
        <message>
            <source>해고</source>
            <translation>Let go</translation>
        </message>
        <message>
            <source>삭제</source>
            <translation>Delete</translation>
        </message>
        <message>
            <source>파일 올리기</source>
            <translation>File upload</translation>
        </message>
        <message>
            <source>줄에서 뺌</source>
            <translation>Taken out of the queue</translation>
        </message>
        <message>
            <source>하던 일 멈춤</source>
            <translation>Work stopped</translation>
        </message>
        <message>
            <source>초대</source>
            <translation>Invite</translation>
        </message>
        <message>
            <source>활동 기록</source>
            <translation>Activity</translation>
        </message>
        <message>
            <source>사용량</source>
            <translation>Usage</translation>
        </message>
        <message>
            <source>임원 초대는 quorvel 계정(구글·애플)으로 로그인한 집 PC 에서만 쓸 수 있습니다.
접속 화면에서 [구글·애플 로그인으로 바꾸기]로 옮긴 뒤 다시 열어 주세요.</source>
            <translation>Executive invites work only on a home PC signed in with a quorvel account (Google or Apple).
Switch with [Switch to Google or Apple sign-in] on the connect screen, then open this again.</translation>
        </message>
        <message>
            <source>%1층 %2</source>
            <translation>Floor %1 %2</translation>
        </message>
        <message>
            <source>알 수 없는 층 (%1)</source>
            <translation>Unknown floor (%1)</translation>
        </message>
        <message>
            <source>%1 팀</source>
            <translation>%1 team</translation>
        </message>
        <message>
            <source>%1: %2</source>
            <translation>%1: %2</translation>
        </message>
        <message>
            <source>지시만</source>
            <translation>Instructions only</translation>
        </message>
        <message>
            <source>%1월 %2일 %3</source>
            <translation>%1/%2 %3</translation>
        </message>
        <message>
            <source>층 목록을 불러오는 중입니다…</source>
            <translation>Loading the floors…</translation>
        </message>
        <message>
            <source>%1  (지금 여기)</source>
            <translation>%1  (here now)</translation>
        </message>
        <message>
            <source>%1  (불 꺼짐)</source>
            <translation>%1  (lights off)</translation>
        </message>
        <message>
            <source>이 층에는 아직 팀이 없습니다. 팀 앱에서 만들거나 팀 이름을 직접 써 주세요.</source>
            <translation>This floor has no teams yet. Make one in the Teams app or write a team name.</translation>
        </message>
        <message>
            <source>이 층의 팀 목록을 받지 못했습니다. 팀 이름을 직접 써 주세요.</source>
            <translation>Could not get this floor&apos;s teams. Write a team name.</translation>
        </message>
        <message>
            <source>이 층의 팀 목록을 받지 못했습니다 (집 PC 가 꺼져 있음). 팀 이름을 직접 써 주세요.</source>
            <translation>Could not get this floor&apos;s teams (the home PC is off). Write a team name.</translation>
        </message>
        <message>
            <source>팀 이름 직접 쓰기</source>
            <translation>Write a team name</translation>
        </message>
        <message>
            <source>더하기</source>
            <translation>Add</translation>
        </message>
        <message>
            <source>1. 맡길 층과 팀</source>
            <translation>1. Floors and teams to give</translation>
        </message>
        <message>
            <source>임원은 고른 팀의 직원만 보고 일을 시킵니다. 팀이 없는 직원(기본 팀)은 사장님만 봅니다.</source>
            <translation>An executive sees and instructs only the chosen teams&apos; employees. Employees without a team (the default team) are the boss&apos;s alone.</translation>
        </message>
        <message>
            <source>2. 권한</source>
            <translation>2. Permissions</translation>
        </message>
        <message>
            <source>업무 지시는 늘 됩니다. 승인·질문 답·설정·팀 관리는 언제나 사장님이 합니다.</source>
            <translation>Instructing always works. Approvals, answers, settings and team management stay with the boss.</translation>
        </message>
        <message>
            <source>초대 코드 만들기</source>
            <translation>Make invite code</translation>
        </message>
        <message>
            <source>초대 코드</source>
            <translation>Invite code</translation>
        </message>
        <message>
            <source>코드 복사</source>
            <translation>Copy code</translation>
        </message>
        <message>
            <source>초대 코드를 복사했습니다</source>
            <translation>Copied the invite code</translation>
        </message>
        <message>
            <source>주소 복사</source>
            <translation>Copy address</translation>
        </message>
        <message>
            <source>초대 주소를 복사했습니다</source>
            <translation>Copied the invite address</translation>
        </message>
        <message>
            <source>%1까지 · 한 번만 쓸 수 있어요
맡길 곳: %2 · 권한: %3</source>
            <translation>Until %1 · can be used once
Given: %2 · Permissions: %3</translation>
        </message>
        <message>
            <source>받는 사람은 자기 quorvel 계정으로 앱에 로그인한 뒤, 첫 화면이나 엘리베이터의 [임원으로 참여]에 이 코드를 넣으면 됩니다.</source>
            <translation>The invited person signs in to the app with their own quorvel account and enters this code under [Join as executive] on the first screen or at the elevator.</translation>
        </message>
        <message>
            <source>아직 쓰지 않은 초대</source>
            <translation>Invites not used yet</translation>
        </message>
        <message>
            <source>없습니다.</source>
            <translation>None.</translation>
        </message>
        <message>
            <source>%1 · %2까지
%3 · %4</source>
            <translation>%1 · until %2
%3 · %4</translation>
        </message>
        <message>
            <source>취소</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>다른 사장님의 초대 코드를 받았다면</source>
            <translation>Got another boss&apos;s invite code?</translation>
        </message>
        <message>
            <source>임원으로 참여</source>
            <translation>Join as executive</translation>
        </message>
        <message>
            <source>맡길 팀을 하나 이상 골라 주세요</source>
            <translation>Choose at least one team to give</translation>
        </message>
        <message>
            <source>초대 코드를 만드는 중...</source>
            <translation>Making the invite code...</translation>
        </message>
        <message>
            <source>초대 코드를 만들지 못했습니다</source>
            <translation>Could not make the invite code</translation>
        </message>
        <message>
            <source>초대 코드를 만들었습니다. 임원이 될 분께 보내 주세요.</source>
            <translation>Made the invite code. Send it to your new executive.</translation>
        </message>
        <message>
            <source>초대 목록을 받지 못했습니다</source>
            <translation>Could not get the invites</translation>
        </message>
        <message>
            <source>초대를 취소하지 못했습니다</source>
            <translation>Could not cancel the invite</translation>
        </message>
        <message>
            <source>초대를 취소했습니다 (그 코드는 이제 쓸 수 없습니다)</source>
            <translation>Cancelled the invite (that code no longer works)</translation>
        </message>
        <message>
            <source>임원 목록을 불러오는 중...</source>
            <translation>Loading the executives...</translation>
        </message>
        <message>
            <source>아직 임원이 없습니다. [초대]에서 초대 코드를 만들어 보내 주세요.</source>
            <translation>No executives yet. Make an invite code under [Invite] and send it.</translation>
        </message>
        <message>
            <source>이름 없음</source>
            <translation>No name</translation>
        </message>
        <message>
            <source>%1 · %2부터</source>
            <translation>%1 · since %2</translation>
        </message>
        <message>
            <source>저장</source>
            <translation>Save</translation>
        </message>
        <message>
            <source>맡길 팀을 하나 이상 골라 주세요 (모두 빼려면 [해임])</source>
            <translation>Choose at least one team (to take all away, use [Dismiss])</translation>
        </message>
        <message>
            <source>맡은 팀을 바꿨습니다. 임원의 앱에는 몇 분 안에 반영됩니다.</source>
            <translation>Changed the teams. The executive&apos;s app shows it within a few minutes.</translation>
        </message>
        <message>
            <source>맡은 팀: %1</source>
            <translation>Teams: %1</translation>
        </message>
        <message>
            <source>권한을 바꿨습니다. 임원의 앱에는 몇 분 안에 반영됩니다.</source>
            <translation>Changed the permissions. The executive&apos;s app shows it within a few minutes.</translation>
        </message>
        <message>
            <source>맡은 팀 바꾸기</source>
            <translation>Change teams</translation>
        </message>
        <message>
            <source>해임</source>
            <translation>Dismiss</translation>
        </message>
        <message>
            <source>임원 해임</source>
            <translation>Dismiss executive</translation>
        </message>
        <message>
            <source>%1 임원을 해임할까요?
더는 이 회사의 층에 들어오지 못합니다 (길게는 15분 안에 끊깁니다).
그동안 시킨 일과 기록은 그대로 남습니다.</source>
            <translation>Dismiss the executive %1?
They can no longer enter this company&apos;s floors (cut off within 15 minutes at most).
The work they gave and the records stay.</translation>
        </message>
        <message>
            <source>임원 목록을 받지 못했습니다</source>
            <translation>Could not get the executives</translation>
        </message>
        <message>
            <source>바꾸는 중...</source>
            <translation>Changing...</translation>
        </message>
        <message>
            <source>바꾸지 못했습니다</source>
            <translation>Could not change it</translation>
        </message>
        <message>
            <source>해임하는 중...</source>
            <translation>Dismissing...</translation>
        </message>
        <message>
            <source>해임하지 못했습니다</source>
            <translation>Could not dismiss</translation>
        </message>
        <message>
            <source>%1 임원을 해임했습니다</source>
            <translation>Dismissed the executive %1</translation>
        </message>
        <message>
            <source>기록을 불러오는 중...</source>
            <translation>Loading the records...</translation>
        </message>
        <message>
            <source>임원 활동 기록을 불러오지 못했어요: %1
(집 PC의 quorvel가 옛 버전이면 업데이트해 주세요)</source>
            <translation>Could not load the executives&apos; activity: %1
(If the home PC&apos;s quorvel is old, please update it)</translation>
        </message>
        <message>
            <source>임원 활동 기록: 이 층(집 PC)에서 임원이 한 일이에요. 최근 것부터 · 모두 %1개</source>
            <translation>Executive activity: what executives did on this floor (home PC). Newest first · %1 in all</translation>
        </message>
        <message>
            <source>아직 기록이 없습니다.</source>
            <translation>No records yet.</translation>
        </message>
        <message>
            <source>사장</source>
            <translation>Boss</translation>
        </message>
        <message>
            <source>%1 (줄 섬)</source>
            <translation>%1 (queued)</translation>
        </message>
        <message>
            <source>%1 · %2 · %3%4</source>
            <translation>%1 · %2 · %3%4</translation>
        </message>
        <message>
            <source>더 보기</source>
            <translation>More</translation>
        </message>
        <message>
            <source>%1일</source>
            <translation>%1 days</translation>
        </message>
        <message>
            <source>기록을 세는 중...</source>
            <translation>Counting the records...</translation>
        </message>
        <message>
            <source>사용량을 불러오지 못했어요: %1
(집 PC의 quorvel가 옛 버전이면 업데이트해 주세요)</source>
            <translation>Could not load the usage: %1
(If the home PC&apos;s quorvel is old, please update it)</translation>
        </message>
        <message>
            <source>이 기간에 쓴 기록이 없습니다.</source>
            <translation>Nothing was used in this period.</translation>
        </message>
        <message>
            <source>사용량 %1</source>
            <translation>Usage %1</translation>
        </message>
        <message>
            <source>답한 양 %1 · 다시 읽은 양 %2 · 기억해 둔 양 %3 · 읽은 양 %4 · 응답 %5번 · 참고 금액 약 $%6</source>
            <translation>Written %1 · Re-read %2 · Stored %3 · Read %4 · %5 responses · About $%6 for reference</translation>
        </message>
        <message>
            <source>· %1  사용량 %2</source>
            <translation>· %1  usage %2</translation>
        </message>
        <message>
            <source>%1 · 응답 %2번 · 사용량 %3 · 참고 약 $%4</source>
            <translation>%1 · %2 responses · usage %3 · about $%4</translation>
        </message>
        <message>
            <source>그 일을 누가 시켰는지로 나눠요 (알 수 없는 것은 사장님 몫). Claude 직원의 대화 기록에서 세어요.</source>
            <translation>Split by who gave the work (unknown goes to the boss). Counted from the Claude employees&apos; conversation logs.</translation>
        </message>
        <message>
            <source>값을 모르는 모델: %1 (금액에서 빠짐)</source>
            <translation>Models without a known price: %1 (left out of the amounts)</translation>
        </message>
    </context>
    <context>
        <name>ExitPanel</name>
        <message>
            <source>외출</source>
            <translation>Going out</translation>
        </message>
        <message>
            <source>방문 끝내기</source>
            <translation>End the visit</translation>
        </message>
        <message>
            <source>우리 회사로 돌아가기</source>
            <translation>Back to my company</translation>
        </message>
        <message>
            <source>우리 회사로 돌아가기 (켜진 층이 없어요)</source>
            <translation>Back to my company (no floor is on)</translation>
        </message>
        <message>
            <source>%1 · %2 사장님 회사 (임원)</source>
            <translation>%1 · %2's company (executive)</translation>
        </message>
        <message>
            <source>맡은 층이 없습니다</source>
            <translation>No floors assigned to you</translation>
        </message>
        <message>
            <source>지금 여기</source>
            <translation>You are here</translation>
        </message>
        <message>
            <source>켜짐</source>
            <translation>On</translation>
        </message>
        <message>
            <source>PC 꺼짐</source>
            <translation>PC off</translation>
        </message>
        <message>
            <source>%1 팀</source>
            <translation>Team %1</translation>
        </message>
        <message>
            <source>손님으로 와 있어요. 이 회사의 사무실과 사람들만 볼 수 있고, 직원 이름이나 하는 일은 보이지 않아요.</source>
            <translation>You are here as a guest. You can see this company's office and people, but not the employees' names or what they are doing.</translation>
        </message>
        <message>
            <source>임원으로 들어간 회사는 아직 없어요. 다른 사장님에게 초대 코드를 받으면 사장 랩탑 [회사] 앱의 [임원으로 참여]로 들어갈 수 있어요.</source>
            <translation>You have not joined a company as an executive yet. With an invite code from another boss you can join through [Join as executive] in the [Company] app of the boss laptop.</translation>
        </message>
        <message>
            <source>임원으로 들어간 회사에서는 그 회사 사장님이 맡긴 팀의 직원만 보입니다.</source>
            <translation>In a company you joined as an executive you only see the employees of the teams its boss gave you.</translation>
        </message>
        <message>
            <source>다른 회사 방문</source>
            <translation>Visit another company</translation>
        </message>
        <message>
            <source>회사 주소 (예: apple-banana-orange)</source>
            <translation>Company address (e.g. apple-banana-orange)</translation>
        </message>
        <message>
            <source>노크</source>
            <translation>Knock</translation>
        </message>
        <message>
            <source>그만두기</source>
            <translation>Stop</translation>
        </message>
        <message>
            <source>똑똑! %1 · %2 사장님 회사에 노크했어요. 문을 열어 주기를 기다리는 중…</source>
            <translation>Knock knock! You knocked at the company of %1 · %2. Waiting for them to open the door…</translation>
        </message>
        <message>
            <source>방문할 회사의 주소를 적어 주세요. 주소는 그 회사 사장님의 [회사] 앱에 있어요.</source>
            <translation>Type the address of the company to visit. Its boss finds it in the [Company] app.</translation>
        </message>
        <message>
            <source>%1 · %2 사장님 회사를 신고하는 이유를 골라 주세요. 불편하면 언제든 [우리 회사로 돌아가기]로 나갈 수 있어요.</source>
            <translation>Choose why you report the company of %1 · %2. If you feel uneasy, you can leave at any time with [Back to my company].</translation>
        </message>
        <message>
            <source>신고했어요. quorvel 가 확인한 뒤 조치해요.</source>
            <translation>Reported. quorvel will look into it and act.</translation>
        </message>
        <message>
            <source>취소</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>이 회사 신고하기</source>
            <translation>Report this company</translation>
        </message>
        <message>
            <source>손님 %1명 · 보기</source>
            <translation>Guests: %1 · View</translation>
        </message>
        <message>
            <source>손님 %1명 · 노크 %2 · 보기</source>
            <translation>Guests: %1 · Knocks: %2 · View</translation>
        </message>
    </context>
    <context>
        <name>Failure</name>
        <message>
            <source>quorvel 계정(구글·애플)으로 로그인해야 쓸 수 있습니다.</source>
            <translation>You need to sign in with a quorvel account (Google or Apple) to use this.</translation>
        </message>
        <message>
            <source>계정 서비스에 연결하지 못했습니다. 잠시 뒤 다시 해 주세요.</source>
            <translation>Could not reach the account service. Please try again in a moment.</translation>
        </message>
        <message>
            <source>너무 자주 요청했어요. 잠시 뒤 다시 해 주세요.</source>
            <translation>Too many requests. Please try again in a moment.</translation>
        </message>
        <message>
            <source>이미 다른 사장님이 쓰고 있는 이름이에요. 다른 이름을 골라 주세요.</source>
            <translation>Another boss already uses this name. Please choose another one.</translation>
        </message>
        <message>
            <source>쓸 수 없는 이름이에요. 다른 이름을 골라 주세요.</source>
            <translation>This name cannot be used. Please choose another one.</translation>
        </message>
        <message>
            <source>이름은 2~20자(회사는 30자)로, 기호 &lt; &gt; @ [ ] 없이 적어 주세요.</source>
            <translation>Names are 2 to 20 characters (30 for a company), without the symbols &lt; &gt; @ [ ].</translation>
        </message>
        <message>
            <source>맡길 층과 팀이 올바르지 않습니다.</source>
            <translation>The floors and teams to hand over are not valid.</translation>
        </message>
        <message>
            <source>없는 층이 들어 있습니다. 엘리베이터에서 층 목록을 새로 고쳐 주세요.</source>
            <translation>A floor that no longer exists is included. Refresh the floor list in the elevator.</translation>
        </message>
        <message>
            <source>팀 이름이 올바르지 않습니다 (영문·숫자·- 로 된 팀 이름).</source>
            <translation>The team name is not valid (letters, digits and - only).</translation>
        </message>
        <message>
            <source>기본 팀(hq)은 사장님 전용이라 맡길 수 없습니다.</source>
            <translation>The default team (hq) belongs to the boss and cannot be handed over.</translation>
        </message>
        <message>
            <source>알 수 없는 권한입니다.</source>
            <translation>Unknown permission.</translation>
        </message>
        <message>
            <source>아직 쓰지 않은 초대가 너무 많습니다. 안 쓸 초대를 취소해 주세요.</source>
            <translation>There are too many unused invites. Please cancel the ones you will not use.</translation>
        </message>
        <message>
            <source>이미 해임된 임원입니다.</source>
            <translation>This executive has already been dismissed.</translation>
        </message>
        <message>
            <source>그런 초대 코드가 없습니다. 코드를 다시 확인해 주세요.</source>
            <translation>There is no such invite code. Please check the code.</translation>
        </message>
        <message>
            <source>이미 쓰인 초대 코드입니다. 사장님께 새 코드를 받아 주세요.</source>
            <translation>This invite code has already been used. Please ask the boss for a new one.</translation>
        </message>
        <message>
            <source>기한이 지난 초대 코드입니다. 사장님께 새 코드를 받아 주세요.</source>
            <translation>This invite code has expired. Please ask the boss for a new one.</translation>
        </message>
        <message>
            <source>이미 이 회사의 임원입니다. 1층 출입문에서 [건드리기] 하면 그 회사 층으로 갈 수 있어요.</source>
            <translation>You are already an executive of this company. Use [Poke] at the entrance on floor 1 to go to its floors.</translation>
        </message>
        <message>
            <source>이 회사는 임원 자리가 다 찼습니다. 사장님께 알려 주세요.</source>
            <translation>This company has no executive seats left. Please let the boss know.</translation>
        </message>
        <message>
            <source>그런 주소의 회사가 없어요. 주소(영어 단어 세 개)를 다시 확인해 주세요.</source>
            <translation>There is no company at that address. Please check the address (three English words).</translation>
        </message>
        <message>
            <source>그 회사 1층 PC가 꺼져 있어서 문이 닫혀 있어요.</source>
            <translation>That company's floor-1 PC is off, so its door is closed.</translation>
        </message>
        <message>
            <source>그 회사 앞에 노크한 사람이 너무 많아요. 잠시 뒤 다시 해 주세요.</source>
            <translation>Too many people are knocking at that company. Please try again in a moment.</translation>
        </message>
        <message>
            <source>주소를 적어 주세요 (예: apple-banana-orange).</source>
            <translation>Please enter an address (e.g. apple-banana-orange).</translation>
        </message>
        <message>
            <source>그 노크는 이미 끝났어요 (손님이 그만뒀거나 시간이 지났어요).</source>
            <translation>That knock has already ended (the guest gave up or it timed out).</translation>
        </message>
        <message>
            <source>손님이 너무 많아요. 누군가 나간 뒤에 들여보내 주세요.</source>
            <translation>There are too many guests. Let someone in after another one leaves.</translation>
        </message>
        <message>
            <source>우리 회사 주소예요.</source>
            <translation>That is our own company's address.</translation>
        </message>
        <message>
            <source>노크를 너무 자주 했어요. 잠시 뒤 다시 해 주세요.</source>
            <translation>You knocked too often. Please try again in a moment.</translation>
        </message>
        <message>
            <source>내 회사의 초대 코드입니다. 임원이 될 다른 사람의 quorvel 계정으로 넣어야 합니다.</source>
            <translation>This is an invite code of your own company. It must be entered with the quorvel account of the person who will become an executive.</translation>
        </message>
        <message>
            <source>알 수 없는 오류</source>
            <translation>Unknown error</translation>
        </message>
        <message>
            <source>집 PC에 연결되어 있지 않아요</source>
            <translation>Not connected to the home PC</translation>
        </message>
        <message>
            <source>응답이 없습니다 (네트워크를 확인하세요)</source>
            <translation>No response (check the network)</translation>
        </message>
        <message>
            <source>집 PC의 quorvel가 옛 버전이라 이 기능이 없어요. 집 PC의 quorvel를 업데이트해 주세요</source>
            <translation>The home PC's quorvel is an older version without this feature. Please update quorvel on the home PC</translation>
        </message>
    </context>
    <context>
        <name>FakeLink</name>
        <message>
            <source>quorvel 망 접속 실패: 네트워크에 연결할 수 없습니다 (예시)</source>
            <translation>Could not join the quorvel network: the network cannot be reached (example)</translation>
        </message>
    </context>
    <context>
        <name>FileFetch</name>
        <message>
            <source>받기를 시작하지 못했습니다</source>
            <translation>Could not start the download</translation>
        </message>
        <message>
            <source>받은 파일을 쓰지 못했습니다: %1</source>
            <translation>Could not write the downloaded file: %1</translation>
        </message>
        <message>
            <source>브라우저에서 재생합니다. 다 보면 quorvel 로 돌아오세요.
(주소는 2시간 동안만 쓸 수 있습니다)</source>
            <translation>Playing in the browser. Come back to quorvel when you are done.
(The address works for 2 hours only)</translation>
        </message>
        <message>
            <source>앱 안에서 재생합니다 (파일을 저장하지 않습니다)</source>
            <translation>Playing inside the app (the file is not saved)</translation>
        </message>
        <message>
            <source>재생하지 못했습니다</source>
            <translation>Could not play</translation>
        </message>
        <message>
            <source>저장하지 못했습니다</source>
            <translation>Could not save</translation>
        </message>
        <message>
            <source>저장하지 못했습니다 (그 자리에 파일을 만들 수 없어요): %1</source>
            <translation>Could not save (a file cannot be made there): %1</translation>
        </message>
        <message>
            <source>저장했습니다: %1</source>
            <translation>Saved: %1</translation>
        </message>
        <message>
            <source>주소를 받지 못했습니다</source>
            <translation>Could not get an address</translation>
        </message>
        <message>
            <source>집 PC가 보낸 파일을 읽을 수 없어요</source>
            <translation>The file the home PC sent cannot be read</translation>
        </message>
        <message>
            <source>집 PC가 알려 준 받을 주소가 올바르지 않습니다</source>
            <translation>The download address the home PC gave is not valid</translation>
        </message>
        <message>
            <source>집 PC에서 받아 오지 못했습니다 (연결이 끊겼을 수 있어요)</source>
            <translation>Could not get it from the home PC (the connection may have dropped)</translation>
        </message>
        <message>
            <source>파일이 너무 커서 받지 않았습니다 (최대 %1 MB)</source>
            <translation>The file is too big to download (at most %1 MB)</translation>
        </message>
    </context>
    <context>
        <name>Floors</name>
        <message>
            <source>층 목록을 받지 못했습니다 (%1)</source>
            <translation>Could not get the floor list (%1)</translation>
        </message>
        <message>
            <source>바꾸지 못했어요</source>
            <translation>Could not change it</translation>
        </message>
    </context>
    <context>
        <name>FolderPicker</name>
        <message>
            <source>작업 폴더 고르기</source>
            <translation>Choose a work folder</translation>
        </message>
        <message>
            <source>◀ 위로</source>
            <translation>◀ Up</translation>
        </message>
        <message>
            <source>취소</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>이 폴더로</source>
            <translation>This folder</translation>
        </message>
        <message>
            <source>여는 중…</source>
            <translation>Opening…</translation>
        </message>
        <message>
            <source>폴더를 열 수 없어요</source>
            <translation>Cannot open the folder</translation>
        </message>
        <message>
            <source>▸  %1</source>
            <translation>▸  %1</translation>
        </message>
        <message>
            <source>홈 폴더 전체예요. 여기를 고르면 직원이 홈 폴더 어디에나 파일을 쓸 수 있어요. 일할 폴더 안으로 들어가서 고르는 걸 권해요.</source>
            <translation>This is the whole home folder. If you choose it, the employee can write files anywhere in it. Better go into the folder to work in and choose that.</translation>
        </message>
        <message>
            <source>안에 폴더가 없어요. 이 폴더로 고를 수 있어요.</source>
            <translation>There are no folders inside. You can choose this folder.</translation>
        </message>
        <message>
            <source>폴더가 너무 많아 앞의 일부만 보여요.</source>
            <translation>Too many folders: only the first ones are shown.</translation>
        </message>
        <message>
            <source>폴더를 누르면 들어가요. 일할 폴더에서 [이 폴더로]를 누르세요.</source>
            <translation>Tap a folder to go in. In the folder to work in, press [This folder].</translation>
        </message>
    </context>
    <context>
        <name>HandoffRequests</name>
        <message>
            <source>처리하지 못했습니다</source>
            <translation>Could not be done</translation>
        </message>
    </context>
    <context>
        <name>HireDialog</name>
        <message>
            <source>개발자</source>
            <translation>Developer</translation>
        </message>
        <message>
            <source>꼼꼼하고 현실적인 개발자. 일정과 기술 부채를 따지고, 코드와 근거로 말한다.</source>
            <translation>A careful, down-to-earth developer. Weighs schedules and technical debt, and speaks with code and evidence.</translation>
        </message>
        <message>
            <source>맡은 기능을 만들고 고친다 (코드, 테스트)</source>
            <translation>Builds and fixes the features they own (code, tests)</translation>
        </message>
        <message>
            <source>동작하는 코드와 바뀐 점 요약</source>
            <translation>Working code and a summary of the changes</translation>
        </message>
        <message>
            <source>마케터</source>
            <translation>Marketer</translation>
        </message>
        <message>
            <source>시장 반응과 타이밍을 중시하는 마케터. 고객 관점에서 말한다.</source>
            <translation>A marketer who values market response and timing. Speaks from the customer's point of view.</translation>
        </message>
        <message>
            <source>자료와 시장 반응을 보고 마케팅 방향을 정리한다</source>
            <translation>Works out the marketing direction from data and market response</translation>
        </message>
        <message>
            <source>out/ 폴더의 방향안 문서 (목표, 대상, 근거, 선택지)</source>
            <translation>A direction document in the out/ folder (goal, audience, evidence, options)</translation>
        </message>
        <message>
            <source>디자이너</source>
            <translation>Designer</translation>
        </message>
        <message>
            <source>사용자 경험을 최우선으로 하는 디자이너. 근거 있는 시안을 제안한다.</source>
            <translation>A designer who puts the user experience first. Proposes drafts with reasons.</translation>
        </message>
        <message>
            <source>화면과 이미지 시안을 만든다</source>
            <translation>Makes screen and image drafts</translation>
        </message>
        <message>
            <source>out/ 폴더의 시안 파일과 설명</source>
            <translation>Draft files and notes in the out/ folder</translation>
        </message>
        <message>
            <source>기획자</source>
            <translation>Planner</translation>
        </message>
        <message>
            <source>우선순위와 범위를 정리하는 기획자. 결정 사항을 문서로 남긴다.</source>
            <translation>A planner who sorts out priorities and scope, and writes decisions down.</translation>
        </message>
        <message>
            <source>목표를 할 일과 범위로 정리한다</source>
            <translation>Turns goals into tasks and scope</translation>
        </message>
        <message>
            <source>out/ 폴더의 기획 문서 (목표, 범위, 할 일)</source>
            <translation>A plan document in the out/ folder (goal, scope, tasks)</translation>
        </message>
        <message>
            <source>직원 채용</source>
            <translation>Hire an employee</translation>
        </message>
        <message>
            <source>취소</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>채용</source>
            <translation>Hire</translation>
        </message>
        <message>
            <source>직원의 머리가 될 AI예요.
Claude: 기본이에요. 모든 기능을 쓸 수 있어요.
Google (agy): Google의 Gemini로 일해요 (시험판). 사장님 Google 계정으로 로그인해요. 처음 출근할 때 대화 데이터를 Google에 보내는 설정은 꺼 둬요.
Codex: OpenAI의 ChatGPT로 일해요 (시험판). 사장님 ChatGPT 계정으로 로그인해요.
Google·Codex는 집 PC에 없으면 채용할 때 앱에서 설치할 수 있어요 (로그인도 앱에서 해요). 퇴근했다 다시 출근하면 하던 대화를 이어 가요. 도구 달기, 객관식 질문 카드, 열어 둔 작업 창에서 일하기는 아직 Claude 직원만 돼요.</source>
            <translation>The AI that will be the employee's mind.
Claude: the default. Every feature works.
Google (agy): works with Google's Gemini (preview). Signs in with your Google account. On the first start the setting that sends conversation data to Google is turned off.
Codex: works with OpenAI's ChatGPT (preview). Signs in with your ChatGPT account.
If Google or Codex is missing on the home PC, the app can install it when you hire (the sign-in happens in the app too). After going home and coming back, an employee continues its conversation. Tools, multiple-choice question cards and working in an open terminal window are for Claude employees only for now.</translation>
        </message>
        <message>
            <source>이름 (예: 홍길동)</source>
            <translation>Name (e.g. Alex Kim)</translation>
        </message>
        <message>
            <source>팀</source>
            <translation>Team</translation>
        </message>
        <message>
            <source>팀을 고르면 그 팀 프로젝트 안에서 자기 작업 공간을 받아 일해요.
팀은 사장 랩탑의 팀 앱에서 만들어요.</source>
            <translation>With a team the employee gets its own workspace inside that team's project.
Teams are made in the Teams app of the boss laptop.</translation>
        </message>
        <message>
            <source>영문 이름</source>
            <translation>English name</translation>
        </message>
        <message>
            <source>작업 폴더 이름 같은 곳에 쓰여요. 나중에 바꿀 수 없어요.
영문 소문자, 숫자, - 만 쓸 수 있어요 (예: hong-gildong).</source>
            <translation>Used for things like the work folder's name. It cannot be changed later.
Only lower-case letters, digits and - (e.g. alex-kim).</translation>
        </message>
        <message>
            <source>직무</source>
            <translation>Job</translation>
        </message>
        <message>
            <source>페르소나</source>
            <translation>Persona</translation>
        </message>
        <message>
            <source>이 직원의 역할, 말투, 성향입니다. 직무를 고르면 기본 글이 채워지고, 고쳐 쓸 수 있습니다.</source>
            <translation>This employee's role, manner and character. Choosing a job fills in a default text, which you can edit.</translation>
        </message>
        <message>
            <source>모델</source>
            <translation>Model</translation>
        </message>
        <message>
            <source>설명</source>
            <translation>About</translation>
        </message>
        <message>
            <source>사장님이 '채용·해고'를 허락해야 해요</source>
            <translation>The boss must allow 'hire and fire'</translation>
        </message>
        <message>
            <source>맡은 팀이 없어 채용할 수 없습니다</source>
            <translation>You have no team, so you cannot hire</translation>
        </message>
        <message>
            <source>팀 없음</source>
            <translation>No team</translation>
        </message>
        <message>
            <source>%1 팀</source>
            <translation>Team %1</translation>
        </message>
        <message>
            <source>%1 팀 · %2</source>
            <translation>Team %1 · %2</translation>
        </message>
        <message>
            <source>채용한 뒤에도 직원 앱의 [모델]에서 바꿀 수 있습니다. 일하는 중에 바꾸면 일이 끝난 뒤 대화를 이어받아 새 모델로 다시 시작합니다.</source>
            <translation>It can be changed later under [Model] in the Employees app. A change during work takes effect after the work ends: the conversation carries on with the new model.</translation>
        </message>
        <message>
            <source>▾ 자세히</source>
            <translation>▾ Details</translation>
        </message>
        <message>
            <source>▸ 자세히 (영문 이름, 모델, 페르소나, 작업 폴더)</source>
            <translation>▸ Details (English name, model, persona, work folder)</translation>
        </message>
        <message>
            <source>이름을 적어 주세요</source>
            <translation>Please enter a name</translation>
        </message>
        <message>
            <source>영문 이름은 영문 소문자, 숫자, - 만 쓸 수 있습니다 (예: hong-gildong)</source>
            <translation>The English name may only hold lower-case letters, digits and - (e.g. alex-kim)</translation>
        </message>
        <message>
            <source>직원</source>
            <translation>Employee</translation>
        </message>
        <message>
            <source>채용하지 못했습니다</source>
            <translation>Could not hire</translation>
        </message>
        <message>
            <source>채용하는 중...</source>
            <translation>Hiring...</translation>
        </message>
        <message>
            <source>%1 채용 완료. 출근 중...</source>
            <translation>%1 hired. Coming to work...</translation>
        </message>
        <message>
            <source>%1 은(는) 고른 %2 대신 %3(으)로 채용됐어요. 집 PC의 quorvel가 옛 버전이라 그래요 (업데이트한 뒤 다시 채용해 주세요)</source>
            <translation>%1 was hired with %3 instead of the chosen %2, because quorvel on the home PC is an old version (update it and hire again)</translation>
        </message>
        <message>
            <source>다른 폴더에서 일하기</source>
            <translation>Work in another folder</translation>
        </message>
        <message>
            <source>팀원이지만 기존 폴더나 열어 둔 작업 창에서 일해요 (드문 경우)</source>
            <translation>A team member who works in an existing folder or an open terminal window (rare)</translation>
        </message>
        <message>
            <source>작업 폴더</source>
            <translation>Work folder</translation>
        </message>
        <message>
            <source>이어받을 대화</source>
            <translation>Conversation to continue</translation>
        </message>
        <message>
            <source>기존 폴더나 열어 둔 작업 창을 고르면, 그 폴더에서 하던 Claude 대화를 이어받을 수 있어요.
새 폴더에서는 항상 새 대화로 시작해요.</source>
            <translation>With an existing folder or an open terminal window, the employee can continue a Claude conversation of that folder.
In a new folder it always starts a new conversation.</translation>
        </message>
        <message>
            <source>&lt;영문 이름&gt;</source>
            <translation>&lt;English name&gt;</translation>
        </message>
        <message>
            <source>작업 공간: ~/work/teams/%1/%2</source>
            <translation>Workspace: ~/work/teams/%1/%2</translation>
        </message>
        <message>
            <source>&apos;%1&apos; 앱 저장소 안의 자기 작업 공간에서 일해요. 무엇을 시키든 이 앱을 만들고 고치는 일이 돼요.</source>
            <translation>Works in its own workspace inside the &apos;%1&apos; app&apos;s repository. Whatever you ask, the work is building and fixing this app.</translation>
        </message>
        <message>
            <source>%1 팀 프로젝트 안의 자기 작업 공간에서 일해요. 다른 팀원과 파일이 섞이지 않아요.</source>
            <translation>Works in its own workspace inside the %1 team&apos;s project. Its files do not mix with other members&apos;.</translation>
        </message>
        <message>
            <source>팀 프로젝트의 내 작업 공간</source>
            <translation>My workspace in the team project</translation>
        </message>
        <message>
            <source>새 폴더 (~/work/%1)</source>
            <translation>New folder (~/work/%1)</translation>
        </message>
        <message>
            <source>열어 둔 작업 창 · %1  (%2, Claude 켜져 있음)</source>
            <translation>Open terminal window · %1  (%2, Claude running)</translation>
        </message>
        <message>
            <source>열어 둔 작업 창 · %1  (%2)</source>
            <translation>Open terminal window · %1  (%2)</translation>
        </message>
        <message>
            <source>폴더 · %1  (%2 사용 중)</source>
            <translation>Folder · %1  (used by %2)</translation>
        </message>
        <message numerus="yes">
            <source>폴더 · %1  (대화 %n)</source>
            <translation>
                <numerusform>Folder · %1  (%n conversation)</numerusform>
                <numerusform>Folder · %1  (%n conversations)</numerusform>
            </translation>
        </message>
        <message>
            <source>폴더 · %1  (직접 고름)</source>
            <translation>Folder · %1  (picked)</translation>
        </message>
        <message>
            <source>다른 폴더 고르기…</source>
            <translation>Choose another folder…</translation>
        </message>
        <message>
            <source>새 대화로 시작</source>
            <translation>Start a new conversation</translation>
        </message>
        <message>
            <source>(내용 없음)</source>
            <translation>(empty)</translation>
        </message>
        <message>
            <source>%1 팀 프로젝트(%2) 안의 자기 작업 공간에서 일해요.
폴더: ~/work/teams/%1/%3
다른 팀원과 파일이 섞이지 않고, 팀원들 결과를 합치는 건 사장님이 시킬 때만 해요.</source>
            <translation>Works in its own workspace inside the %1 team&apos;s project (%2).
Folder: ~/work/teams/%1/%3
Its files do not mix with other members&apos;, and the members&apos; results are merged only when you ask.</translation>
        </message>
        <message>
            <source>%1 팀 소속으로만 등록해요. 작업 폴더는 고른 곳 그대로예요.</source>
            <translation>Only registered as a member of the %1 team. The work folder stays the one you chose.</translation>
        </message>
        <message>
            <source>새 폴더 ~/work/%1 를 만들어 거기서 일해요.</source>
            <translation>Makes the new folder ~/work/%1 and works there.</translation>
        </message>
        <message>
            <source>이 창에서 켜져 있는 Claude를 끄고 직원으로 다시 켜요. 하던 일은 멈춰요.</source>
            <translation>The Claude running in this window is stopped and started again as the employee. What it was doing stops.</translation>
        </message>
        <message>
            <source>이 창에서 Claude를 직원으로 켜요.</source>
            <translation>Starts Claude as the employee in this window.</translation>
        </message>
        <message>
            <source>지금 화면에 열려 있는 창이에요. 이 창에서 대화 중이라면 그 대화가 끊겨요.</source>
            <translation>This window is open on a screen now. A conversation going on in it will be cut off.</translation>
        </message>
        <message>
            <source>해고하면 창은 그대로 두고 놓아주기만 해요. 폴더에 따로 설정을 남기지 않아요.</source>
            <translation>When fired, the window is left as it is and only let go. No settings are left in the folder.</translation>
        </message>
        <message>
            <source>기존 프로젝트 폴더에서 일해요. 폴더에 따로 설정을 남기지 않아요.</source>
            <translation>Works in an existing project folder. No settings are left in the folder.</translation>
        </message>
        <message>
            <source>홈 폴더 전체에서 일해요. 직원이 홈 폴더 어디에나 파일을 쓸 수 있어요. 일할 폴더를 따로 고르는 걸 권해요.</source>
            <translation>Works in the whole home folder. The employee can write files anywhere in it. Better choose a folder of its own to work in.</translation>
        </message>
        <message>
            <source>이 대화를 다른 창에서 열어 두었다면 먼저 닫아 주세요. 같은 대화를 두 곳에서 쓰면 기록이 꼬여요.</source>
            <translation>If this conversation is open in another window, close it first. Using one conversation in two places tangles its record.</translation>
        </message>
        <message>
            <source>방금(%1초 전)까지 쓰이던 대화입니다. 지금 열려 있을 가능성이 높습니다.</source>
            <translation>This conversation was in use until just now (%1 s ago). It is probably still open.</translation>
        </message>
        <message>
            <source>%1 직원은 열어 둔 작업 창에서 일할 수 없어요. 작업 폴더를 새 폴더나 기존 폴더로 골라 주세요</source>
            <translation>A %1 employee cannot work in an open terminal window. Choose a new or an existing folder as the work folder</translation>
        </message>
    </context>
    <context>
        <name>KnockPanel</name>
        <message>
            <source>손님</source>
            <translation>Guests</translation>
        </message>
        <message>
            <source>들어온 손님은 사무실과 사람들만 볼 수 있어요. 직원 이름이나 하는 일은 보이지 않아요. 사무실 앱은 사장님이 허락한 것만 써요.</source>
            <translation>Guests who come in see only the office and the people, not the employees' names or what they are doing. They use only the office apps you allow.</translation>
        </message>
        <message>
            <source>%1 사장님</source>
            <translation>Boss %1</translation>
        </message>
        <message>
            <source>%1 사장님 (%2)</source>
            <translation>Boss %1 (%2)</translation>
        </message>
        <message>
            <source>똑똑! %1 사장님이 노크했어요</source>
            <translation>Knock knock! Boss %1 is at the door</translation>
        </message>
        <message>
            <source>똑똑! %1 사장님 (%2)이 노크했어요</source>
            <translation>Knock knock! Boss %1 (%2) is at the door</translation>
        </message>
        <message>
            <source>신고</source>
            <translation>Report</translation>
        </message>
        <message>
            <source>차단</source>
            <translation>Block</translation>
        </message>
        <message>
            <source>들어오게 하기</source>
            <translation>Let in</translation>
        </message>
        <message>
            <source>거절</source>
            <translation>Refuse</translation>
        </message>
        <message>
            <source>들어와 있는 손님</source>
            <translation>Guests inside</translation>
        </message>
        <message>
            <source>내보내기</source>
            <translation>Send out</translation>
        </message>
        <message>
            <source>지금은 노크한 사람도, 들어와 있는 손님도 없어요.</source>
            <translation>Nobody is knocking and no guest is inside right now.</translation>
        </message>
        <message>
            <source>취소</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>보내는 중…</source>
            <translation>Sending…</translation>
        </message>
        <message>
            <source>신고했어요. quorvel 가 확인한 뒤 조치해요.
%1을 차단할까요? 차단하면 우리 회사에 다시 노크할 수 없어요.</source>
            <translation>Reported. quorvel will look into it and act.
Block %1? Once blocked, they cannot knock at your company again.</translation>
        </message>
        <message>
            <source>차단하기</source>
            <translation>Block</translation>
        </message>
        <message>
            <source>닫기</source>
            <translation>Close</translation>
        </message>
        <message>
            <source>%1을 신고하는 이유를 골라 주세요.</source>
            <translation>Choose why you report %1.</translation>
        </message>
        <message>
            <source>%1을 차단할까요?
차단하면 우리 회사에 다시 노크할 수 없어요%2. 차단은 사장 랩탑 [회사] 앱에서 풀 수 있어요.</source>
            <translation>Block %1?
Once blocked, they cannot knock at your company again%2. You can lift the block in the [Company] app of the boss laptop.</translation>
        </message>
        <message>
            <source> (지금 바로 내보내요)</source>
            <translation> (they are sent out right away)</translation>
        </message>
        <message>
            <source>차단하는 중…</source>
            <translation>Blocking…</translation>
        </message>
        <message>
            <source>차단했어요. 이 사람은 우리 회사에 다시 노크할 수 없어요.</source>
            <translation>Blocked. This person cannot knock at your company again.</translation>
        </message>
    </context>
    <context>
        <name>LaptopViewer</name>
        <message>
            <source>닫기</source>
            <translation>Close</translation>
        </message>
        <message>
            <source>%1의 랩탑</source>
            <translation>%1's laptop</translation>
        </message>
        <message>
            <source>폴더</source>
            <translation>Folder</translation>
        </message>
        <message>
            <source>작업 화면</source>
            <translation>Work screen</translation>
        </message>
        <message>
            <source>← 목록</source>
            <translation>← List</translation>
        </message>
        <message>
            <source>원문</source>
            <translation>Source</translation>
        </message>
        <message>
            <source>서식</source>
            <translation>Formatted</translation>
        </message>
        <message>
            <source>저장</source>
            <translation>Save</translation>
        </message>
        <message>
            <source>이 기기의 다운로드 폴더에 저장</source>
            <translation>Save to this device's Downloads folder</translation>
        </message>
        <message>
            <source>삭제</source>
            <translation>Delete</translation>
        </message>
        <message>
            <source>직원 폴더에서 지운다 (휴지통에 7일 보관)</source>
            <translation>Delete from the employee's folder (kept in the trash for 7 days)</translation>
        </message>
        <message>
            <source>직원 화면 · 자동 새로 고침</source>
            <translation>Employee's screen · refreshes by itself</translation>
        </message>
        <message>
            <source>가 −</source>
            <translation>A −</translation>
        </message>
        <message>
            <source>가 +</source>
            <translation>A +</translation>
        </message>
        <message>
            <source>맨 아래</source>
            <translation>To the end</translation>
        </message>
        <message>
            <source>폴더를 열거나 파일을 고르세요.</source>
            <translation>Open a folder or pick a file.</translation>
        </message>
        <message>
            <source>불러오는 중...</source>
            <translation>Loading...</translation>
        </message>
        <message>
            <source>열 수 없습니다</source>
            <translation>Cannot open</translation>
        </message>
        <message>
            <source>… 앞 256KB만 표시했습니다 (전체 %1)</source>
            <translation>… only the first 256 KB is shown (%1 in all)</translation>
        </message>
        <message>
            <source>미리보기를 지원하지 않는 형식입니다.
%1</source>
            <translation>This kind of file has no preview.
%1</translation>
        </message>
        <message>
            <source>이 이미지는 미리보기를 지원하지 않습니다 (%1).
%2</source>
            <translation>This picture has no preview (%1).
%2</translation>
        </message>
        <message>
            <source>화면을 가져올 수 없습니다</source>
            <translation>Cannot get the screen</translation>
        </message>
        <message>
            <source>▶  재생</source>
            <translation>▶  Play</translation>
        </message>
        <message>
            <source>폰 브라우저에서 받으면서 바로 재생
%1</source>
            <translation>Plays in the phone's browser while it downloads
%1</translation>
        </message>
        <message>
            <source>재생 주소를 만드는 중...</source>
            <translation>Making the play address...</translation>
        </message>
        <message>
            <source>큰 이미지를 받는 중... (%1)</source>
            <translation>Fetching a large picture... (%1)</translation>
        </message>
        <message>
            <source>이미지를 받지 못했습니다: %1
%2</source>
            <translation>Could not fetch the picture: %1
%2</translation>
        </message>
        <message>
            <source>저장하는 중...</source>
            <translation>Saving...</translation>
        </message>
        <message>
            <source>파일 지우기</source>
            <translation>Delete file</translation>
        </message>
        <message>
            <source>취소</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>%1 를 지울까요?
(휴지통에 7일 동안 보관됩니다)</source>
            <translation>Delete %1?
(It is kept in the trash for 7 days)</translation>
        </message>
        <message>
            <source>지우지 못했습니다</source>
            <translation>Could not delete</translation>
        </message>
        <message>
            <source>지웠습니다: %1 · 휴지통에 7일 보관 · 다음에 %2에게 업무를 보낼 때 함께 알려 줘요</source>
            <translation>Deleted: %1 · kept in the trash for 7 days · mention it to %2 with the next task</translation>
        </message>
        <message>
            <source>%1의 폴더에 올릴 파일</source>
            <translation>File to upload to %1's folder</translation>
        </message>
        <message>
            <source>이 기기에서는 아직 파일을 올릴 수 없어요</source>
            <translation>Files cannot be uploaded from this device yet</translation>
        </message>
        <message>
            <source>이 파일은 읽을 수 없어요</source>
            <translation>This file cannot be read</translation>
        </message>
        <message>
            <source>올릴 준비를 하는 중...</source>
            <translation>Getting ready to upload...</translation>
        </message>
        <message>
            <source>고른 파일을 읽지 못했습니다</source>
            <translation>Could not read the chosen file</translation>
        </message>
        <message>
            <source>올리지 못했습니다</source>
            <translation>Could not upload</translation>
        </message>
        <message>
            <source>올리는 중... %1%</source>
            <translation>Uploading... %1%</translation>
        </message>
        <message>
            <source>올리지 못했습니다: %1</source>
            <translation>Could not upload: %1</translation>
        </message>
        <message>
            <source>올렸습니다: %1 · 다음에 %2에게 업무를 보낼 때 이 파일을 올렸다고 함께 알려 줘요</source>
            <translation>Uploaded: %1 · mention to %2 with the next task that you uploaded this file</translation>
        </message>
        <message>
            <source>같은 이름의 파일</source>
            <translation>File with the same name</translation>
        </message>
        <message>
            <source>덮어쓰기</source>
            <translation>Overwrite</translation>
        </message>
        <message>
            <source>이 폴더에 %1 가 이미 있어요. 덮어쓸까요?</source>
            <translation>%1 is already in this folder. Overwrite it?</translation>
        </message>
        <message>
            <source>올리기를 취소했습니다</source>
            <translation>Upload cancelled</translation>
        </message>
    </context>
    <context>
        <name>Legacy</name>
        <message>
            <source>임원</source>
            <translation>Executive</translation>
        </message>
        <message>
            <source>임원 %1</source>
            <translation>Executive %1</translation>
        </message>
    </context>
    <context>
        <name>LookPicker</name>
        <message>
            <source>외관</source>
            <translation>Look</translation>
        </message>
        <message>
            <source>남자</source>
            <translation>Man</translation>
        </message>
        <message>
            <source>여자</source>
            <translation>Woman</translation>
        </message>
        <message>
            <source>안경</source>
            <translation>Glasses</translation>
        </message>
        <message>
            <source>랜덤</source>
            <translation>Random</translation>
        </message>
        <message>
            <source>머리 색</source>
            <translation>Hair colour</translation>
        </message>
        <message>
            <source>옷 색</source>
            <translation>Top colour</translation>
        </message>
    </context>
    <context>
        <name>Main</name>
        <message>
            <source>집 PC에 다시 접속하지 못했어요</source>
            <translation>Could not reconnect to the home PC</translation>
        </message>
        <message>
            <source>집 PC에 접속할 수 없어요</source>
            <translation>Cannot connect to the home PC</translation>
        </message>
        <message>
            <source>%1 층에 도착했습니다</source>
            <translation>Arrived at %1</translation>
        </message>
        <message>
            <source>연결 끊김, %1초 뒤 다시 연결합니다...</source>
            <translation>Disconnected, reconnecting in %1 s...</translation>
        </message>
        <message>
            <source>집 PC가 응답하지 않아요</source>
            <translation>The home PC is not responding</translation>
        </message>
        <message>
            <source>이전 버전</source>
            <translation>older version</translation>
        </message>
        <message>
            <source>집 PC의 quorvel가 %1(으)로 업데이트됐어요</source>
            <translation>quorvel on the home PC was updated to %1</translation>
        </message>
        <message>
            <source>집 PC의 quorvel가 옛 버전(%1)이에요 · 앱은 %2. 업데이트해야 새 기능이 동작해요</source>
            <translation>quorvel on the home PC is an older version (%1) · the app is %2. Update it for the new features to work</translation>
        </message>
        <message>
            <source>집 PC (%1)의 quorvel가 옛 버전(%2)이에요 · 앱은 %3. 업데이트해야 새 기능이 동작해요</source>
            <translation>quorvel on the home PC (%1) is an older version (%2) · the app is %3. Update it for the new features to work</translation>
        </message>
        <message>
            <source>방법</source>
            <translation>How</translation>
        </message>
        <message>
            <source>집 PC의 quorvel가 옛 버전(%1)이라 일부 기능이 동작하지 않아요. 사장님께 업데이트를 부탁해 주세요</source>
            <translation>quorvel on the home PC is an older version (%1), so some features do not work. Please ask the boss to update it</translation>
        </message>
        <message>
            <source>집 PC의 quorvel가 옛 버전(%1)이라 일부 기능이 동작하지 않아요. 집 PC에서 업데이트해 주세요</source>
            <translation>quorvel on the home PC is an older version (%1), so some features do not work. Please update it on the home PC</translation>
        </message>
        <message>
            <source>앱이 옛 버전이에요. 앱을 업데이트해 주세요</source>
            <translation>This app is out of date. Please update the app</translation>
        </message>
        <message>
            <source>집 PC에서 명령 창(터미널)을 열고 아래를 입력하세요.</source>
            <translation>On the home PC, open a terminal and type the following.</translation>
        </message>
        <message>
            <source>집 PC (%1)에서 명령 창(터미널)을 열고 아래를 입력하세요.</source>
            <translation>On the home PC (%1), open a terminal and type the following.</translation>
        </message>
        <message>
            <source>끝나면 집 PC의 quorvel가 다시 켜지고, 이 앱이 저절로 다시 연결돼요.</source>
            <translation>When it is done, quorvel on the home PC starts again and this app reconnects by itself.</translation>
        </message>
        <message>
            <source>그래도 안 되면 </source>
            <translation>If that does not work, reinstall from </translation>
        </message>
        <message>
            <source> 에서 다시 설치하세요. 직원과 대화 기록은 그대로 남아요.</source>
            <translation>. Your employees and conversations stay as they are.</translation>
        </message>
        <message>
            <source>집 PC 업데이트 방법</source>
            <translation>How to update the home PC</translation>
        </message>
        <message>
            <source>%1 층의 집 PC 가 꺼져 있어 들어갈 수 없습니다</source>
            <translation>The home PC of %1 is off, so you cannot go there</translation>
        </message>
        <message>
            <source>%1층 %2 으로 이동 중…</source>
            <translation>Going to floor %1, %2…</translation>
        </message>
        <message>
            <source>계정을 지우지 못했어요</source>
            <translation>Could not delete the account</translation>
        </message>
        <message>
            <source>계정을 지웠어요. 그동안 quorvel 를 써 주셔서 고마워요.</source>
            <translation>Your account was deleted. Thank you for using quorvel.</translation>
        </message>
        <message>
            <source>닫기</source>
            <translation>Close</translation>
        </message>
        <message>
            <source>손님 · %1 · %2 사장님</source>
            <translation>Guest · %1 · boss %2</translation>
        </message>
        <message>
            <source>임원 · %1 · %2 사장님</source>
            <translation>Executive · %1 · boss %2</translation>
        </message>
        <message>
            <source>임원 · %1</source>
            <translation>Executive · %1</translation>
        </message>
        <message>
            <source>임원</source>
            <translation>Executive</translation>
        </message>
        <message>
            <source>새 버전</source>
            <translation>a new version</translation>
        </message>
        <message>
            <source>집 PC의 quorvel를 %1(으)로 업데이트하는 중이에요. 잠시 연결이 끊겼다가 다시 이어져요</source>
            <translation>quorvel on the home PC is updating to %1. The connection drops for a moment and comes back</translation>
        </message>
        <message>
            <source>오류</source>
            <translation>Error</translation>
        </message>
        <message>
            <source>업무 언어를 바꾸지 못했어요</source>
            <translation>Could not change the work language</translation>
        </message>
        <message>
            <source>이 폴더에서 일해도 되는지 확인이 필요해요</source>
            <translation>Needs your OK to work in this folder</translation>
        </message>
        <message>
            <source>사장 승인 대기</source>
            <translation>Waiting for the boss's approval</translation>
        </message>
        <message>
            <source>사장님 확인이 필요해요</source>
            <translation>Needs your check</translation>
        </message>
        <message>
            <source>사장님 확인이 필요해요 (%1)</source>
            <translation>Needs your check (%1)</translation>
        </message>
        <message>
            <source>%1: %2</source>
            <translation>%1: %2</translation>
        </message>
        <message>
            <source>%1가 질문합니다 (사장님이 답합니다)</source>
            <translation>%1 has a question (the boss answers)</translation>
        </message>
        <message>
            <source>%1가 질문합니다 (직원 앞에서 [업무]로 답해 주세요)</source>
            <translation>%1 has a question (answer it with [Work] in front of the employee)</translation>
        </message>
        <message>
            <source>앱 사용 요청</source>
            <translation>App use request</translation>
        </message>
        <message>
            <source>손님 %1님이 '%2' 앱을 쓰고 싶어 해요.
허락하면 이 앱에서 손님에게 열어 둔 내용을 볼 수 있어요. [사무실 앱]에서 언제든 거둘 수 있어요.</source>
            <translation>Your guest %1 would like to use the app '%2'.
If you allow it, they can see what this app opens to guests. You can take it back any time in [Office apps].</translation>
        </message>
        <message>
            <source>허락</source>
            <translation>Allow</translation>
        </message>
        <message>
            <source>거절</source>
            <translation>Refuse</translation>
        </message>
        <message>
            <source>나중에</source>
            <translation>Later</translation>
        </message>
        <message>
            <source>허락했어요</source>
            <translation>Allowed</translation>
        </message>
        <message>
            <source>거절했어요</source>
            <translation>Refused</translation>
        </message>
        <message>
            <source>실패</source>
            <translation>Failed</translation>
        </message>
        <message>
            <source>%1님이 업무를 끝냈어요</source>
            <translation>%1 has finished the task</translation>
        </message>
        <message>
            <source>%1의 %2 로그인이 풀렸습니다. 다시 로그인해야 쓸 수 있어요.</source>
            <translation>%1's %2 sign-in has expired. Sign in again to use it.</translation>
        </message>
        <message>
            <source>로그인</source>
            <translation>Sign in</translation>
        </message>
        <message>
            <source>%1 퇴근함 · 다시 출근하면 하던 대화를 이어받아요</source>
            <translation>%1 went home · bring them back and they pick up the conversation</translation>
        </message>
        <message>
            <source>%1 퇴근함 (%2) · 다시 출근하면 하던 대화를 이어받아요</source>
            <translation>%1 went home (%2) · bring them back and they pick up the conversation</translation>
        </message>
        <message>
            <source>다시 출근</source>
            <translation>Bring back</translation>
        </message>
        <message>
            <source>%1 다시 출근하는 중...</source>
            <translation>Bringing %1 back...</translation>
        </message>
        <message>
            <source>다시 출근시키지 못했습니다</source>
            <translation>Could not bring them back</translation>
        </message>
        <message>
            <source>%1님을 불렀습니다</source>
            <translation>Called %1</translation>
        </message>
        <message>
            <source>%1님은 지금 올 수 없습니다 (퇴근)</source>
            <translation>%1 can't come now (gone home)</translation>
        </message>
        <message>
            <source>이 회사 사장님의 책상이에요</source>
            <translation>This is this company's boss's desk</translation>
        </message>
        <message>
            <source>다른 회사의 노트북은 볼 수 없어요</source>
            <translation>You can't look at another company's laptops</translation>
        </message>
        <message>
            <source>출입문은 1층에 있어요. 엘리베이터로 1층에 내려가세요</source>
            <translation>The door is on floor 1. Take the elevator down to floor 1</translation>
        </message>
        <message>
            <source>사장 책상</source>
            <translation>Boss's desk</translation>
        </message>
        <message>
            <source>랩탑은 PC에서</source>
            <translation>The laptop is on the PC app</translation>
        </message>
        <message>
            <source>가까이 가세요</source>
            <translation>Go closer</translation>
        </message>
        <message>
            <source>랩탑 열기</source>
            <translation>Open laptop</translation>
        </message>
        <message>
            <source>일어나기</source>
            <translation>Stand up</translation>
        </message>
        <message>
            <source>앉기</source>
            <translation>Sit</translation>
        </message>
        <message>
            <source>%1의 랩탑 (퇴근)</source>
            <translation>%1's laptop (gone home)</translation>
        </message>
        <message>
            <source>%1의 랩탑</source>
            <translation>%1's laptop</translation>
        </message>
        <message>
            <source>화면 보기 (사장님 허락 필요)</source>
            <translation>View screen (needs the boss's permission)</translation>
        </message>
        <message>
            <source>화면 보기</source>
            <translation>View screen</translation>
        </message>
        <message>
            <source>오는 중</source>
            <translation>coming</translation>
        </message>
        <message>
            <source>자리로 가는 중</source>
            <translation>going back to the desk</translation>
        </message>
        <message>
            <source>자리로</source>
            <translation>To desk</translation>
        </message>
        <message>
            <source>질문에 답해 주세요 (업무에서)</source>
            <translation>Please answer the question (in Work)</translation>
        </message>
        <message>
            <source>재고용</source>
            <translation>Rehire</translation>
        </message>
        <message>
            <source>업무</source>
            <translation>Work</translation>
        </message>
        <message>
            <source>랩탑 화면보기</source>
            <translation>Laptop screen</translation>
        </message>
        <message>
            <source>폴더 신뢰</source>
            <translation>Trust folder</translation>
        </message>
        <message>
            <source>가까이 가서 처리하세요</source>
            <translation>Go closer to handle this</translation>
        </message>
        <message>
            <source>%1님에게 가까이 가면 업무를 줄 수 있어요</source>
            <translation>Go closer to %1 to give work</translation>
        </message>
        <message>
            <source>%1님을 부르고 있어요. 오면 업무 창을 열어요</source>
            <translation>Calling %1. The work window opens when they arrive</translation>
        </message>
        <message>
            <source>손님으로 와 있는 동안은 스마트폰을 쓸 수 없어요. 우리 회사로 돌아가서 써 주세요</source>
            <translation>You can't use the smartphone while you are a guest. Go back to your company to use it</translation>
        </message>
        <message>
            <source>손님으로 와 있는 동안은 랩탑을 쓸 수 없어요. 우리 회사로 돌아가서 써 주세요</source>
            <translation>You can't use the laptop while you are a guest. Go back to your company to use it</translation>
        </message>
        <message>
            <source>먼저 할 일  ·  %1  ›</source>
            <translation>First to do  ·  %1  ›</translation>
        </message>
        <message>
            <source>%1 사장님이 문을 열어 줬어요. %2 1층으로 들어갑니다 (문이 열리는 데 1분쯤 걸릴 수 있어요)</source>
            <translation>%1 opened the door. Going in to the 1st floor of %2 (the door may take about a minute to open)</translation>
        </message>
        <message>
            <source>들어가지 못했어요. 그 회사 사장님이 노크를 거절했어요.</source>
            <translation>You could not go in. The company's boss refused your knock.</translation>
        </message>
        <message>
            <source>그 회사 사장님이 답하지 않았어요. 나중에 다시 노크해 보세요.</source>
            <translation>The company's boss did not answer. Try knocking again later.</translation>
        </message>
        <message>
            <source>방문이 끝났어요.</source>
            <translation>The visit is over.</translation>
        </message>
        <message>
            <source>다른 회사 방문</source>
            <translation>Visit another company</translation>
        </message>
        <message>
            <source>방문할 회사의 주소(영어 단어 세 개)를 적고 노크하세요. 그 회사 사장님이 문을 열어 주면 1층에 손님으로 들어갑니다.
주소는 그 회사 사장님의 [회사] 앱에 있어요.</source>
            <translation>Enter the address of the company to visit (three English words) and knock. When its boss opens the door, you go in to the 1st floor as a guest.
The address is in that boss's [Company] app.</translation>
        </message>
        <message>
            <source>내 사장 이름 (예: </source>
            <translation>My boss name (e.g. </translation>
        </message>
        <message>
            <source>김사장</source>
            <translation>Boss Kim</translation>
        </message>
        <message>
            <source>) · 그 회사에서 이 이름으로 보여요</source>
            <translation>) · that company sees you by this name</translation>
        </message>
        <message>
            <source>예: apple-banana-orange</source>
            <translation>e.g. apple-banana-orange</translation>
        </message>
        <message>
            <source>노크</source>
            <translation>Knock</translation>
        </message>
        <message>
            <source>그만두기</source>
            <translation>Stop</translation>
        </message>
        <message>
            <source>똑똑! %1 · %2 사장님 회사에 노크했어요. 문을 열어 주기를 기다리는 중…</source>
            <translation>Knock knock! You knocked at %1 · %2's company. Waiting for the door to open…</translation>
        </message>
        <message>
            <source>방문할 회사의 주소를 적어 주세요.</source>
            <translation>Enter the address of the company to visit.</translation>
        </message>
        <message>
            <source>그 회사에서 보일 내 사장 이름을 적어 주세요.</source>
            <translation>Enter the boss name that company will see.</translation>
        </message>
        <message>
            <source>임원으로 참여</source>
            <translation>Join as an executive</translation>
        </message>
        <message>
            <source>다른 사장님이 보내 준 초대 코드를 넣으면, 그 회사의 맡은 팀 직원을 이 앱에서 보고 일을 시킬 수 있습니다.
승인은 그 회사 사장님이 합니다.</source>
            <translation>Enter the invite code another boss sent you to see and direct the employees of your teams at that company in this app.
That company's boss approves it.</translation>
        </message>
        <message>
            <source>초대 코드 (예: ABCD-2345)</source>
            <translation>Invite code (e.g. ABCD-2345)</translation>
        </message>
        <message>
            <source>클립보드에서 붙여넣기</source>
            <translation>Paste from the clipboard</translation>
        </message>
        <message>
            <source>지금 들어가기</source>
            <translation>Go in now</translation>
        </message>
        <message>
            <source>참여하기</source>
            <translation>Join</translation>
        </message>
        <message>
            <source>초대 코드를 넣어 주세요.</source>
            <translation>Enter an invite code.</translation>
        </message>
        <message>
            <source>확인하는 중...</source>
            <translation>Checking...</translation>
        </message>
        <message>
            <source>참여하지 못했습니다</source>
            <translation>Could not join</translation>
        </message>
        <message>
            <source>%1 팀</source>
            <translation>%1 team</translation>
        </message>
        <message>
            <source>%1 (%2)</source>
            <translation>%1 (%2)</translation>
        </message>
        <message>
            <source>1층 출입문에서 [건드리기] 하면 그 회사 층으로 갈 수 있어요. 바로 들어가지지 않으면 1분쯤 뒤에 다시 해 주세요 (망 접속 허가가 퍼지는 중).</source>
            <translation>Use [Touch] at the 1st floor exit to go to that company's floors. If it does not let you in at once, try again in about a minute (network access is still spreading).</translation>
        </message>
        <message>
            <source>%1 · %2 사장님 회사의 임원이 되었습니다.</source>
            <translation>You are now an executive of %1 · %2's company.</translation>
        </message>
        <message>
            <source>아직 맡은 층이 없습니다.</source>
            <translation>No floors assigned yet.</translation>
        </message>
        <message>
            <source>맡은 층: %1</source>
            <translation>Floors: %1</translation>
        </message>
        <message>
            <source>손님을 내보내지 못했어요</source>
            <translation>Could not send the guest out</translation>
        </message>
        <message>
            <source>새 앱 버전 %1 가 있어요. 이번 한 번만 지금 앱을 지우고 다시 설치해 주세요 (앱의 안전 서명이 바뀌었어요. 다시 로그인하면 그대로 쓸 수 있어요).</source>
            <translation>A new app version %1 is available. Just this once, please uninstall the app and install it again (the app&apos;s signing key changed; sign in again and everything is as before).</translation>
        </message>
        <message>
            <source>설치 방법 보기</source>
            <translation>How to install</translation>
        </message>
        <message>
            <source>새 앱 버전 {latest} 가 있어요 (지금 {current}).</source>
            <translation>A new app version {latest} is available (you have {current}).</translation>
        </message>
        <message>
            <source>업데이트</source>
            <translation>Update</translation>
        </message>
        <message>
            <source>quorvel 앱을 길게 눌러 [삭제]한 뒤, 열린 페이지에서 새 앱을 받아 설치해 주세요.</source>
            <translation>Long-press the quorvel app and [Uninstall] it, then download and install the new app from the page that opened.</translation>
        </message>
        <message>
            <source>받은 파일이 올바르지 않아 설치하지 않았어요. 다시 눌러 주세요.</source>
            <translation>The downloaded file was not valid, so it was not installed. Please press again.</translation>
        </message>
        <message>
            <source>받기를 시작하지 못했습니다.</source>
            <translation>Could not start the download.</translation>
        </message>
        <message>
            <source>새 앱을 받는 중... %1%</source>
            <translation>Downloading the new app... %1%</translation>
        </message>
        <message>
            <source>받지 못했습니다 (%1). 다시 눌러 주세요.</source>
            <translation>Download failed (%1). Please press again.</translation>
        </message>
        <message>
            <source>설정에서 quorvel 의 &apos;이 출처 허용&apos;을 켠 뒤 돌아와 [업데이트]를 다시 눌러 주세요.</source>
            <translation>In Settings, turn on &apos;Allow from this source&apos; for quorvel, then come back and press [Update] again.</translation>
        </message>
        <message>
            <source>설치 화면에서 [업데이트]를 눌러 주세요. 끝나면 quorvel 가 새 버전으로 다시 열립니다.</source>
            <translation>Press [Update] on the install screen. When it is done, quorvel opens again in the new version.</translation>
        </message>
        <message>
            <source>설치 화면을 열지 못했습니다: %1</source>
            <translation>Could not open the install screen: %1</translation>
        </message>
        <message>
            <source>설치 화면을 열지 못했습니다. 잠시 뒤에 다시 눌러 주세요.</source>
            <translation>Could not open the install screen. Please press again in a moment.</translation>
        </message>
        <message>
            <source>이 위치의 앱은 자동으로 바꿀 수 없어요. 내려받기 페이지에서 새 앱을 받아 주세요.</source>
            <translation>The app in this place cannot be replaced automatically. Please get the new app from the download page.</translation>
        </message>
        <message>
            <source>교체를 시작하지 못했습니다. 내려받기 페이지에서 새 앱을 받아 주세요.</source>
            <translation>Could not start the replacement. Please get the new app from the download page.</translation>
        </message>
        <message>
            <source>새 버전으로 바꾸는 중이에요. quorvel 가 잠깐 꺼졌다가 새 버전으로 다시 열려요.</source>
            <translation>Switching to the new version. quorvel closes for a moment and opens again in the new version.</translation>
        </message>
    </context>
    <context>
        <name>McpView</name>
        <message>
            <source>닫기</source>
            <translation>Close</translation>
        </message>
        <message>
            <source>%1의 외부 연결</source>
            <translation>%1's connections</translation>
        </message>
        <message>
            <source>연결 상태를 확인하는 중... (몇 초 걸립니다)</source>
            <translation>Checking the connections... (this takes a few seconds)</translation>
        </message>
        <message>
            <source>목록을 받지 못했습니다</source>
            <translation>Could not get the list</translation>
        </message>
        <message>
            <source>이 직원에게 붙은 외부 연결이 없어요.
업무 창에서 &quot;노션을 연결해줘&quot;처럼 지시하면 생겨요.</source>
            <translation>This employee has no external connections.
Tell it in the work window, e.g. &quot;connect Notion&quot;, and one appears.</translation>
        </message>
        <message>
            <source>연결됨</source>
            <translation>Connected</translation>
        </message>
        <message>
            <source>로그인 필요</source>
            <translation>Sign-in needed</translation>
        </message>
        <message>
            <source>연결 실패</source>
            <translation>Failed</translation>
        </message>
        <message>
            <source>알 수 없음</source>
            <translation>Unknown</translation>
        </message>
        <message>
            <source>로그인</source>
            <translation>Sign in</translation>
        </message>
        <message>
            <source>상태 다시 보기</source>
            <translation>Check again</translation>
        </message>
        <message>
            <source>로그인 주소를 만드는 중...</source>
            <translation>Preparing the sign-in address...</translation>
        </message>
        <message>
            <source>로그인을 시작하지 못했습니다</source>
            <translation>Could not start the sign-in</translation>
        </message>
        <message>
            <source>로그인 주소가 웹 주소가 아닙니다</source>
            <translation>the sign-in address is not a web address</translation>
        </message>
        <message>
            <source>%1 로그인</source>
            <translation>Sign in to %1</translation>
        </message>
        <message>
            <source>2. 로그인 직후 서비스의 메인 화면으로 가면 아래 [다시 열기]를 누르세요.
3. 요금제 권유가 나오면 무료 체험 대신 [건너뛰기]류 버튼을 누르세요.</source>
            <translation>2. If you land on the service's main page right after signing in, press [Reopen] below.
3. If a plan is offered, press a [Skip]-like button instead of the free trial.</translation>
        </message>
        <message>
            <source>1. 앱 위에 뜬 로그인 창에서 로그인하고 허용([계속])을 누르세요. 끝나면 quorvel 로 저절로 돌아옵니다.</source>
            <translation>1. In the window over the app, sign in and press Allow ([Continue]). You come back to quorvel by itself when done.</translation>
        </message>
        <message>
            <source>1. 브라우저에서 로그인하고 허용([계속])을 누르세요. 끝나면 quorvel 로 저절로 돌아옵니다.</source>
            <translation>1. Sign in through the browser and press Allow ([Continue]). You come back to quorvel by itself when done.</translation>
        </message>
        <message>
            <source>로그인 창 다시 열기</source>
            <translation>Reopen the sign-in window</translation>
        </message>
        <message>
            <source>허용을 기다리는 중...</source>
            <translation>Waiting for your approval...</translation>
        </message>
        <message>
            <source>허용을 기다리는 중... (이 PC의 브라우저가 바로 닿습니다)</source>
            <translation>Waiting for your approval... (this PC's browser reaches the home PC directly)</translation>
        </message>
        <message>
            <source>로그인 창을 열지 못했습니다: %1</source>
            <translation>Could not open the sign-in window: %1</translation>
        </message>
        <message>
            <source>로그인 창을 열지 못했습니다. 다시 시도해 주세요.</source>
            <translation>Could not open the sign-in window. Please try again.</translation>
        </message>
        <message>
            <source>로그인을 직원에게 넘기는 중...</source>
            <translation>Handing the sign-in to your employee...</translation>
        </message>
        <message>
            <source>로그인을 넘기지 못했습니다</source>
            <translation>Could not hand the sign-in over</translation>
        </message>
        <message>
            <source>%1 로그인을 마쳤습니다. 이제 직원이 쓸 수 있습니다.</source>
            <translation>Signed in to %1. Your employee can use it now.</translation>
        </message>
        <message>
            <source>로그인이 끝나지 않았습니다 (시간 초과 또는 실패). 다시 시도해 주세요.</source>
            <translation>The sign-in did not finish (timed out or failed). Please try again.</translation>
        </message>
    </context>
    <context>
        <name>Messenger</name>
        <message numerus="yes">
            <source>최근 %n줄만 보입니다</source>
            <translation>
                <numerusform>Only the latest %n line is shown</numerusform>
                <numerusform>Only the latest %n lines are shown</numerusform>
            </translation>
        </message>
        <message>
            <source>%1님 (퇴근)</source>
            <translation>%1 (off work)</translation>
        </message>
        <message>
            <source>%1님
제 자리로 와보세요</source>
            <translation>%1,
come to my desk</translation>
        </message>
        <message>
            <source>받는 사람(%1)을 같은 팀에서 찾지 못해 승인할 수 없습니다. 반려하고 다시 요청받으세요.</source>
            <translation>The receiver (%1) was not found in the same team, so this cannot be approved. Reject it and have it asked again.</translation>
        </message>
        <message>
            <source>반려</source>
            <translation>Reject</translation>
        </message>
        <message>
            <source>반려함</source>
            <translation>Rejected</translation>
        </message>
        <message>
            <source>보내지 못했습니다</source>
            <translation>Could not send</translation>
        </message>
        <message>
            <source>불러오는 중...</source>
            <translation>Loading...</translation>
        </message>
        <message>
            <source>승인을 기다리는 중</source>
            <translation>Waiting for approval</translation>
        </message>
        <message>
            <source>승인하고 전달</source>
            <translation>Approve and pass on</translation>
        </message>
        <message>
            <source>승인함 · %1님이 하던 일을 끝내면 전달됩니다</source>
            <translation>Approved · passed on when %1 finishes the current work</translation>
        </message>
        <message>
            <source>승인함 · %1님이 진행 중</source>
            <translation>Approved · %1 is on it</translation>
        </message>
        <message>
            <source>아래 버튼으로 부를 수 있어요</source>
            <translation>You can call them with the button below</translation>
        </message>
        <message>
            <source>완료 · %1님이 끝냈습니다</source>
            <translation>Done · %1 finished it</translation>
        </message>
        <message>
            <source>왼쪽에서 직원을 고르세요</source>
            <translation>Pick an employee on the left</translation>
        </message>
        <message>
            <source>직원이 없습니다</source>
            <translation>No employees</translation>
        </message>
        <message>
            <source>처리하지 못했습니다</source>
            <translation>Could not process it</translation>
        </message>
        <message>
            <source>처리하지 못했습니다: %1</source>
            <translation>Could not process it: %1</translation>
        </message>
        <message>
            <source>팀 없음</source>
            <translation>No team</translation>
        </message>
        <message>
            <source>협업 요청  %1 → %2</source>
            <translation>Collaboration request  %1 → %2</translation>
        </message>
    </context>
    <context>
        <name>DevHooks</name>
        <message>
            <source>Claude 로그인 확인됨</source>
            <translation>Claude sign-in confirmed</translation>
        </message>
        <message>
            <source>%1 로그인 확인됨</source>
            <translation>%1 sign-in confirmed</translation>
        </message>
    </context>
    <context>
        <name>NamesDialog</name>
        <message>
            <source>사장님, 이름을 정해 주세요</source>
            <translation>Boss, please choose your names</translation>
        </message>
        <message>
            <source>다른 회사 사장님을 만나면 이 이름으로 보여요. 사장 이름과 회사 이름은 다른 사람과 겹칠 수 없어요.</source>
            <translation>Other bosses see you by these names. The boss name and the company name must not be taken by anyone else.</translation>
        </message>
        <message>
            <source>사장 이름</source>
            <translation>Boss name</translation>
        </message>
        <message>
            <source>예: </source>
            <translation>e.g. </translation>
        </message>
        <message>
            <source>김사장</source>
            <translation>Boss Kim</translation>
        </message>
        <message>
            <source>회사 이름</source>
            <translation>Company name</translation>
        </message>
        <message>
            <source>햇살상사</source>
            <translation>Sunshine Trading</translation>
        </message>
        <message>
            <source>나중에</source>
            <translation>Later</translation>
        </message>
        <message>
            <source>정하기</source>
            <translation>Set</translation>
        </message>
        <message>
            <source>우리 회사 주소: %1 (다른 사장님이 찾아올 때 써요)</source>
            <translation>My company's address: %1 (other bosses use it to visit)</translation>
        </message>
        <message>
            <source>사장 이름을 적어 주세요</source>
            <translation>Please enter a boss name</translation>
        </message>
        <message>
            <source>회사 이름을 적어 주세요</source>
            <translation>Please enter a company name</translation>
        </message>
    </context>
    <context>
        <name>OAuthRelay</name>
        <message>
            <source>시간이 지나 기다리기를 멈췄습니다</source>
            <translation>Stopped waiting: the time ran out</translation>
        </message>
        <message>
            <source>잘못된 요청입니다.</source>
            <translation>Bad request.</translation>
        </message>
        <message>
            <source>로그인했습니다. quorvel 로 돌아가세요.</source>
            <translation>Signed in. Go back to quorvel.</translation>
        </message>
        <message>
            <source>로그인을 전달하지 못했습니다: %1</source>
            <translation>Could not pass the sign-in on: %1</translation>
        </message>
        <message>
            <source>전달하지 못했습니다</source>
            <translation>Could not pass it on</translation>
        </message>
    </context>
    <context>
        <name>PhoneButton</name>
        <message>
            <source>랩탑</source>
            <translation>Laptop</translation>
        </message>
        <message>
            <source>스마트폰</source>
            <translation>Phone</translation>
        </message>
    </context>
    <context>
        <name>PictureOverlay</name>
        <message>
            <source>불러오는 중...</source>
            <translation>Loading...</translation>
        </message>
        <message>
            <source>그림을 불러오지 못했어요</source>
            <translation>Could not load the picture</translation>
        </message>
    </context>
    <context>
        <name>PokeButton</name>
        <message>
            <source>건드리기</source>
            <translation>Poke</translation>
        </message>
    </context>
    <context>
        <name>PresenceSync</name>
        <message>
            <source>💬 대화</source>
            <translation>💬 Chat</translation>
        </message>
        <message>
            <source>같은 층에 있는 사람들에게 말해요. 머리 위 말풍선으로 보여요.</source>
            <translation>Talk to the people on this floor. Your words show in a bubble over your head.</translation>
        </message>
        <message>
            <source>말하기</source>
            <translation>Say something</translation>
        </message>
        <message>
            <source>보내기</source>
            <translation>Send</translation>
        </message>
        <message>
            <source>보내지 못했어요</source>
            <translation>Could not send</translation>
        </message>
        <message>
            <source>나</source>
            <translation>Me</translation>
        </message>
    </context>
    <context>
        <name>RetroFiles</name>
        <message>
            <source>▲ 위로</source>
            <translation>▲ Up</translation>
        </message>
        <message>
            <source>올리기</source>
            <translation>Upload</translation>
        </message>
        <message>
            <source>불러오는 중...</source>
            <translation>Loading...</translation>
        </message>
        <message>
            <source>오류: %1</source>
            <translation>Error: %1</translation>
        </message>
        <message>
            <source>비어 있는 폴더입니다</source>
            <translation>This folder is empty</translation>
        </message>
        <message>
            <source>폴더 %1 · 파일 %2  (일부만 표시)</source>
            <translation>Folders %1 · Files %2  (partial list)</translation>
        </message>
        <message>
            <source>폴더 %1 · 파일 %2</source>
            <translation>Folders %1 · Files %2</translation>
        </message>
        <message>
            <source>방금</source>
            <translation>just now</translation>
        </message>
        <message>
            <source>%1분 전</source>
            <translation>%1 min ago</translation>
        </message>
        <message>
            <source>%1시간 전</source>
            <translation>%1 h ago</translation>
        </message>
        <message>
            <source>%1일 전</source>
            <translation>%1 d ago</translation>
        </message>
        <message>
            <source>%1달 전</source>
            <translation>%1 mo ago</translation>
        </message>
    </context>
    <context>
        <name>SettingsPanel</name>
        <message>
            <source>설정</source>
            <translation>Settings</translation>
        </message>
        <message>
            <source>걷는 속도</source>
            <translation>Walking speed</translation>
        </message>
        <message>
            <source>사장</source>
            <translation>Boss</translation>
        </message>
        <message>
            <source>직원</source>
            <translation>Employees</translation>
        </message>
        <message>
            <source>지금 속도를 1배로, 0.5배씩 5배까지 빠르게 할 수 있어요. 이 기기에만 저장돼요.</source>
            <translation>The current speed counts as 1×; you can raise it in steps of 0.5 up to 5×. Saved on this device only.</translation>
        </message>
        <message>
            <source>기본값(1배)으로</source>
            <translation>Back to default (1×)</translation>
        </message>
        <message>
            <source>화면 언어</source>
            <translation>Screen language</translation>
        </message>
        <message>
            <source>기기 언어 따르기</source>
            <translation>Follow the device language</translation>
        </message>
        <message>
            <source>앱 화면의 언어예요. 직원이 보고하는 언어는 아래 '업무 언어'에서 정해요.</source>
            <translation>The language of the app's screens. The language employees report in is set under 'Work language' below.</translation>
        </message>
        <message>
            <source>업무 언어</source>
            <translation>Work language</translation>
        </message>
        <message>
            <source>직원이 보고하는 언어예요. 바꾸면 다음에 출근할 때부터 그 언어로 일해요.</source>
            <translation>The language employees report in. After a change they work in it from their next start.</translation>
        </message>
        <message>
            <source>계정</source>
            <translation>Account</translation>
        </message>
        <message>
            <source>로그아웃</source>
            <translation>Log out</translation>
        </message>
        <message>
            <source>계정 삭제</source>
            <translation>Delete account</translation>
        </message>
        <message>
            <source>quorvel 계정을 지워요. 회사와 층 목록, 임원·손님 기록, 이 계정으로 로그인한 모든 기기의 연결이 사라지고 되돌릴 수 없어요.
집 PC 의 직원·파일·대화는 그 PC 에 그대로 남아요.</source>
            <translation>Deletes your quorvel account. Your company and floor list, executive and guest records and the sign-in of every device on this account are removed for good.
The employees, files and conversations on your home PCs stay on those PCs.</translation>
        </message>
        <message>
            <source>계정 지우기</source>
            <translation>Delete my account</translation>
        </message>
        <message>
            <source>취소</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>지우는 중...</source>
            <translation>Deleting...</translation>
        </message>
        <message>
            <source>한 번 더 누르면 로그아웃해요</source>
            <translation>Press again to log out</translation>
        </message>
    </context>
    <context>
        <name>SkyPalette</name>
        <message>
            <source>좋은 아침입니다, 사장님</source>
            <translation>Good morning, boss</translation>
        </message>
        <message>
            <source>좋은 오후입니다, 사장님</source>
            <translation>Good afternoon, boss</translation>
        </message>
        <message>
            <source>좋은 저녁입니다, 사장님</source>
            <translation>Good evening, boss</translation>
        </message>
        <message>
            <source>늦은 밤이네요, 사장님</source>
            <translation>It is late, boss</translation>
        </message>
    </context>
    <context>
        <name>States</name>
        <message>
            <source>출근 중</source>
            <translation>Starting</translation>
        </message>
        <message>
            <source>폴더 신뢰 필요</source>
            <translation>Needs folder trust</translation>
        </message>
        <message>
            <source>대기</source>
            <translation>Idle</translation>
        </message>
        <message>
            <source>작업 중</source>
            <translation>Working</translation>
        </message>
        <message>
            <source>승인 필요!</source>
            <translation>Needs approval!</translation>
        </message>
        <message>
            <source>퇴근</source>
            <translation>Offline</translation>
        </message>
        <message>
            <source>기본 모델</source>
            <translation>Default model</translation>
        </message>
        <message>
            <source>기본</source>
            <translation>Default</translation>
        </message>
        <message>
            <source>사장님 agy 계정에서 쓸 수 있는 모델 목록을 그대로 받아옵니다. '기본'은 agy의 기본 모델입니다.</source>
            <translation>The list shows the models your agy account can use. 'Default' is agy's default model.</translation>
        </message>
        <message>
            <source>사장님 ChatGPT 계정에서 Codex로 쓸 수 있는 모델 목록을 그대로 받아옵니다. '기본'은 Codex의 기본 모델입니다.</source>
            <translation>The list shows the models your ChatGPT account can use with Codex. 'Default' is Codex's default model.</translation>
        </message>
        <message>
            <source>고른 계열의 최신 모델로 일합니다 (예: Opus → 지금 가장 새로운 Opus). 이 PC에서 한 번도 안 쓴 모델도 고를 수 있습니다.</source>
            <translation>Works with the newest model of the chosen family (e.g. Opus → the newest Opus now). You can also choose a model never used on this PC.</translation>
        </message>
        <message>
            <source>이름 옆 버전은 이 PC의 Claude가 최근 쓴 모델에서 찾고, 쓴 적이 없으면 quorvel가 알고 있는 버전을 보여 줍니다. 새 버전이 막 나왔을 때는 잠시 옛 숫자로 보일 수 있지만, 실제로는 최신 모델로 일합니다.</source>
            <translation>The version next to the name comes from the models Claude recently used on this PC, or from what quorvel knows when it has not been used. Right after a new release it may briefly show an old number, but the newest model is used.</translation>
        </message>
        <message>
            <source>'기본 모델'은 사장님 Claude의 기본 모델을 따라요.</source>
            <translation>'Default model' follows your Claude's default model.</translation>
        </message>
        <message>
            <source>작업 창이 닫힘</source>
            <translation>The work window closed</translation>
        </message>
        <message>
            <source>AI가 종료됨</source>
            <translation>The AI exited</translation>
        </message>
        <message>
            <source>%1배</source>
            <translation>%1×</translation>
        </message>
    </context>
    <context>
        <name>StepCardLogic</name>
        <message>
            <source>  → %1님에게만 답</source>
            <translation>  → only back to %1</translation>
        </message>
        <message>
            <source>  → %1 (팀에 없음)</source>
            <translation>  → %1 (not in the team)</translation>
        </message>
        <message>
            <source>  → %1 (일의 흐름에 없음)</source>
            <translation>  → %1 (not in the work flow)</translation>
        </message>
        <message>
            <source>  → %1님에게</source>
            <translation>  → to %1</translation>
        </message>
        <message>
            <source>✔ 보내기</source>
            <translation>✔ Send</translation>
        </message>
        <message>
            <source>위에서 하나를 골라야 보낼 수 있습니다.</source>
            <translation>Pick one above to send.</translation>
        </message>
        <message>
            <source>사장님 결정</source>
            <translation>Boss decides</translation>
        </message>
        <message>
            <source>사장님 할 일</source>
            <translation>Boss's task</translation>
        </message>
        <message>
            <source>사장님 승인 → %1</source>
            <translation>Boss approves → %1</translation>
        </message>
        <message>
            <source>사장님 확인</source>
            <translation>Boss checks</translation>
        </message>
        <message>
            <source>끝낸 것: %1</source>
            <translation>Done: %1</translation>
        </message>
        <message>
            <source>결과물: %1</source>
            <translation>Results: %1</translation>
        </message>
        <message>
            <source>결과물: 없음 (다음 사람에게 넘기려면 결과물 파일이 있어야 합니다)</source>
            <translation>Results: none (a result file is needed to hand this to the next person)</translation>
        </message>
        <message>
            <source>사장님 할 일: %1</source>
            <translation>Boss's task: %1</translation>
        </message>
        <message>
            <source>넘길 내용: %1</source>
            <translation>To hand on: %1</translation>
        </message>
        <message>
            <source>고르면 %1님이 확정본(가이드 등)을 만들어 다시 보고해요. 그다음에 사장님 &apos;%2&apos; 차례예요.</source>
            <translation>Once you pick, %1 makes the confirmed version (a guide and so on) and reports again. Then it is your turn for '%2'.</translation>
        </message>
        <message>
            <source>결정하면 %1님이 이어서 &apos;%2&apos; 단계를 합니다 (흐름)</source>
            <translation>Once you decide, %1 goes on with the '%2' stage (flow)</translation>
        </message>
        <message>
            <source>⇉ 승인하면 %1에게 동시에 넘어가 각자 일합니다 (흐름).</source>
            <translation>⇉ Once approved, it goes to %1 at once and each works on it (flow).</translation>
        </message>
        <message>
            <source>%1님</source>
            <translation>%1</translation>
        </message>
        <message>
            <source>⧗ 동시에 하는 다른 갈래가 끝나면 %1님에게 함께 넘어갑니다.</source>
            <translation>⧗ When the other parallel branches finish, it goes to %1 together.</translation>
        </message>
        <message>
            <source>⧗ 동시에 하는 다른 갈래 (%1)가 끝나면 %2님에게 함께 넘어갑니다.</source>
            <translation>⧗ When the other parallel branches (%1) finish, it goes to %2 together.</translation>
        </message>
        <message>
            <source>↩ 앞 단계 담당(%1)에게 고칠 것을 부탁하는 수정 요청입니다.</source>
            <translation>↩ A revision request asking the previous stage's owner (%1) to fix something.</translation>
        </message>
        <message>
            <source>⚠ %1님은 팀 일의 흐름에서 다음 차례가 아니에요.</source>
            <translation>⚠ %1 is not next in the team's work flow.</translation>
        </message>
        <message>
            <source>⚠ 넘길 곳 &quot;%1&quot; 을(를) 팀에서 찾지 못했어요. [확인]을 누르면 아무에게도 넘어가지 않아요. 넘기려면 [수정 요청]으로 받을 사람을 한 명씩 다시 적게 해 주세요.</source>
            <translation>⚠ The receiver &quot;%1&quot; was not found in the team. [OK] hands it to nobody. To hand it on, send a [revision request] so the receivers are written again one by one.</translation>
        </message>
        <message>
            <source>⚠ 앞 사람에게서 받은 일을 그대로 되돌려 보내려 합니다. 떠넘기기인지 확인해 주세요.</source>
            <translation>⚠ This sends the work straight back to whom it came from. Check that it is not just being passed off.</translation>
        </message>
        <message>
            <source>결정은 사장님이 해요</source>
            <translation>The boss decides this</translation>
        </message>
        <message>
            <source>%1. 결정할 것 — 하나를 고르세요</source>
            <translation>%1. To decide — pick one</translation>
        </message>
        <message>
            <source>%1. %2 — 하나를 고르세요</source>
            <translation>%1. %2 — pick one</translation>
        </message>
        <message>
            <source>  · 직원 추천</source>
            <translation>  · recommended</translation>
        </message>
        <message>
            <source>%1. 질문에 답해 주세요 (모르면 비워 두세요)</source>
            <translation>%1. Please answer the questions (leave blank if you don't know)</translation>
        </message>
        <message>
            <source>Q%1. %2</source>
            <translation>Q%1. %2</translation>
        </message>
        <message>
            <source>답을 적어 주세요</source>
            <translation>Write your answer</translation>
        </message>
        <message>
            <source>✔ 결정하고 시작하기 · 끝나면 파일 올려 %1님에게</source>
            <translation>✔ Decide and start · upload files to %1 when done</translation>
        </message>
        <message>
            <source>✔ 시작하기 · 끝나면 파일 올려 %1님에게</source>
            <translation>✔ Start · upload files to %1 when done</translation>
        </message>
        <message>
            <source>✔ 결정·답하고 %1님에게 넘기기</source>
            <translation>✔ Decide, answer and hand to %1</translation>
        </message>
        <message>
            <source>✔ 승인하고 %1님에게 넘기기</source>
            <translation>✔ Approve and hand to %1</translation>
        </message>
        <message>
            <source>결과물 파일이 없어 넘길 수 없습니다. 수정 요청을 보내 주세요.</source>
            <translation>There is no result file, so it cannot be handed on. Please send a revision request.</translation>
        </message>
        <message>
            <source>✔ 결정하고 시작하기 · 끝나면 %1님에게 알리기</source>
            <translation>✔ Decide and start · tell %1 when done</translation>
        </message>
        <message>
            <source>✔ 시작하기 · 끝나면 %1님에게 알리기</source>
            <translation>✔ Start · tell %1 when done</translation>
        </message>
        <message>
            <source>✔ 결정해서 %1님에게 보내기 · 확정본 받기</source>
            <translation>✔ Decide and send to %1 · get the confirmed version</translation>
        </message>
        <message>
            <source>✔ 결정하고 %1님이 &apos;%2&apos; 이어서 하기</source>
            <translation>✔ Decide and let %1 go on with '%2'</translation>
        </message>
        <message>
            <source>확인</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>✔ 답 보내기</source>
            <translation>✔ Send the answers</translation>
        </message>
        <message>
            <source>✔ 결정·답하고 %1님에게 보내기</source>
            <translation>✔ Decide, answer and send to %1</translation>
        </message>
        <message>
            <source>✔ %1님에게 넘기기</source>
            <translation>✔ Hand to %1</translation>
        </message>
        <message>
            <source>%1님은 팀 일의 흐름에서 다음 차례가 아니에요. 수정 요청으로 다시 적게 하거나 팀 앱에서 일의 흐름을 고쳐 주세요.</source>
            <translation>%1 is not next in the team's work flow. Send a revision request to have it written again, or fix the work flow in the team app.</translation>
        </message>
        <message>
            <source>이 선택지의 받는 사람 &quot;%1&quot; 을(를) 팀에서 찾지 못했습니다. 수정 요청을 보내 주세요.</source>
            <translation>The receiver &quot;%1&quot; of this option was not found in the team. Please send a revision request.</translation>
        </message>
        <message>
            <source>💬 직접 말하기 · 카드와 별개로 %1님에게만 (질문·추가 지시)</source>
            <translation>💬 Talk directly · only to %1, apart from the card (questions, more instructions)</translation>
        </message>
        <message>
            <source>↩ 앞 단계로 되돌리기 · 다시 하게 할 사람 고르기</source>
            <translation>↩ Send back to an earlier stage · pick who redoes it</translation>
        </message>
        <message>
            <source>누구에게 되돌릴까요? (%1님의 결과물이 함께 갑니다)</source>
            <translation>Send it back to whom? (%1's results go along)</translation>
        </message>
        <message>
            <source>%1 · %2  (%3 단계)</source>
            <translation>%1 · %2  (%3 stage)</translation>
        </message>
        <message>
            <source>%1 · %2</source>
            <translation>%1 · %2</translation>
        </message>
        <message>
            <source>되돌리는 이유 (예: 공감이 약함. 컨셉부터 다시 기획해 주세요)</source>
            <translation>Why send it back (e.g. weak appeal. Please plan again from the concept)</translation>
        </message>
        <message>
            <source>↩ %1님에게 되돌리기</source>
            <translation>↩ Send back to %1</translation>
        </message>
        <message>
            <source>정말 닫을까요? 한 번 더 누르면 닫혀요 (아무에게도 안 보냄)</source>
            <translation>Really close? Press once more to close (sends to nobody)</translation>
        </message>
        <message>
            <source>카드 닫기</source>
            <translation>Close card</translation>
        </message>
        <message>
            <source>아무에게도 보내지 않고 이 카드를 끝냅니다. 직원에게 할 말은 [직접 말하기]로 먼저 보내세요.</source>
            <translation>Ends this card without sending it to anyone. Send anything for the employee with [Talk directly] first.</translation>
        </message>
        <message>
            <source>↩ %1님에게 되돌림 · 하던 일을 끝내면 전달</source>
            <translation>↩ Sent back to %1 · delivered when the current work is done</translation>
        </message>
        <message>
            <source>승인함 · %1님이 하던 일을 끝내면 넘어갑니다</source>
            <translation>Approved · goes to %1 when the current work is done</translation>
        </message>
        <message>
            <source>↩ %1님에게 되돌림 · 다시 하는 중</source>
            <translation>↩ Sent back to %1 · being redone</translation>
        </message>
        <message>
            <source>승인함 · %1님이 진행 중</source>
            <translation>Approved · %1 is working on it</translation>
        </message>
        <message>
            <source>사장님 할 일 끝냄</source>
            <translation>Boss's task done</translation>
        </message>
        <message>
            <source>사장님 할 일 끝냄 · 결정: %1</source>
            <translation>Boss's task done · decision: %1</translation>
        </message>
        <message>
            <source>답함</source>
            <translation>Answered</translation>
        </message>
        <message>
            <source>답함 · 결정: %1</source>
            <translation>Answered · decision: %1</translation>
        </message>
        <message>
            <source>새 보고로 대체됨 (최신 카드에서 처리)</source>
            <translation>Replaced by a newer report (handle it on the latest card)</translation>
        </message>
        <message>
            <source>닫음</source>
            <translation>Closed</translation>
        </message>
        <message>
            <source>취소함</source>
            <translation>Cancelled</translation>
        </message>
        <message>
            <source>취소함 (앞 단계부터 다시 진행)</source>
            <translation>Cancelled (runs again from an earlier stage)</translation>
        </message>
        <message>
            <source>수정 요청함: %1</source>
            <translation>Asked for changes: %1</translation>
        </message>
        <message>
            <source>반려함</source>
            <translation>Rejected</translation>
        </message>
        <message>
            <source>보낸 파일: %1</source>
            <translation>Files sent: %1</translation>
        </message>
        <message>
            <source>📎 %1님에게 파일 더 보내기</source>
            <translation>📎 Send more files to %1</translation>
        </message>
        <message>
            <source>결정: %1</source>
            <translation>Decision: %1</translation>
        </message>
        <message>
            <source>▶ 지금 사장님 차례입니다</source>
            <translation>▶ It is your turn now</translation>
        </message>
        <message>
            <source>메모 (선택: 게시 링크, 촬영하며 바뀐 점 등)</source>
            <translation>Memo (optional: the post link, what changed while filming, …)</translation>
        </message>
        <message>
            <source>끝나면 [끝냈어요] 를 누르세요. 찍은 영상·사진이 있으면 올려서 %1님에게 넘기고, 게시처럼 파일이 없으면 메모(예: 게시 링크)만 남겨도 됩니다.</source>
            <translation>Press [Done] when finished. Upload any clips or photos you took to hand them to %1; when there are no files, as with a post, a memo (e.g. the post link) is enough.</translation>
        </message>
        <message>
            <source>📎 파일 올리고 끝냈어요 · %1님에게 넘기기</source>
            <translation>📎 Upload files and finish · hand to %1</translation>
        </message>
        <message>
            <source>✔ 끝냈어요 · %1님에게 넘기기</source>
            <translation>✔ Done · hand to %1</translation>
        </message>
        <message>
            <source>끝나면 [끝냈어요] 를 누르세요. %1님에게 알려 이어서 하게 합니다. 파일이나 메모(예: 게시 링크)를 같이 보낼 수 있어요.</source>
            <translation>Press [Done] when finished. %1 is told and goes on. You can send files or a memo (e.g. the post link) along.</translation>
        </message>
        <message>
            <source>📎 파일 올리고 끝냈어요 · %1님에게 알리기</source>
            <translation>📎 Upload files and finish · tell %1</translation>
        </message>
        <message>
            <source>✔ 끝냈어요 · %1님에게 알리기</source>
            <translation>✔ Done · tell %1</translation>
        </message>
        <message>
            <source>%1님에게 보낼 파일 (여러 개 고를 수 있어요)</source>
            <translation>Files to send to %1 (you can pick several)</translation>
        </message>
        <message>
            <source>이 기기에서는 파일을 고를 수 없어요</source>
            <translation>Files cannot be picked on this device</translation>
        </message>
        <message>
            <source>올릴 준비를 하는 중...</source>
            <translation>Getting ready to upload...</translation>
        </message>
        <message>
            <source>올리지 못했습니다</source>
            <translation>Could not upload</translation>
        </message>
        <message>
            <source>올리지 못했습니다: %1 (다시 눌러 주세요)</source>
            <translation>Could not upload: %1 (press again)</translation>
        </message>
        <message>
            <source>올렸습니다. %1님에게 보내는 중...</source>
            <translation>Uploaded. Sending to %1...</translation>
        </message>
        <message>
            <source>%1 → %2 에게 확인 요청 →</source>
            <translation>%1 → asks %2 to confirm →</translation>
        </message>
        <message>
            <source>%1 → %2 → %3 에게 확인 요청 →</source>
            <translation>%1 → %2 → asks %3 to confirm →</translation>
        </message>
        <message>
            <source>처리함</source>
            <translation>Handled</translation>
        </message>
        <message>
            <source>“%1”</source>
            <translation>“%1”</translation>
        </message>
        <message>
            <source>⚠ 이 일에서 확인 요청이 %1번째입니다. 서로 미루고 있을 수 있어요. 직접 정해 주시는 걸 권합니다.</source>
            <translation>⚠ This is confirmation request number %1 in this work. They may be passing it back and forth; deciding it yourself is recommended.</translation>
        </message>
        <message>
            <source>%1님은 퇴사했습니다. 직접 답해 주세요.</source>
            <translation>%1 has left the company. Please answer yourself.</translation>
        </message>
        <message>
            <source>회사의 다른 층에서 &quot;%1&quot; 을(를) 찾는 중…</source>
            <translation>Looking for &quot;%1&quot; on the company&apos;s other floors…</translation>
        </message>
        <message>
            <source>&quot;%1&quot; 을(를) 회사의 어느 층에서도 찾지 못했습니다. 직접 답해 주세요.</source>
            <translation>&quot;%1&quot; was not found on any floor of the company. Please answer yourself.</translation>
        </message>
        <message>
            <source>%1님에게 보냄 · 하던 일을 끝내면 답합니다</source>
            <translation>Sent to %1 · answers after finishing the current work</translation>
        </message>
        <message>
            <source>%1님이 따로 답하는 중 · 답이 올 때까지 앱을 켜 두세요</source>
            <translation>%1 is answering separately · keep the app open until the answer comes</translation>
        </message>
        <message>
            <source>%1님이 따로 답하는 중 · 하던 일과 섞이지 않아요</source>
            <translation>%1 is answering separately · it does not mix with the current work</translation>
        </message>
        <message>
            <source>%1님이 답하는 중</source>
            <translation>%1 is answering</translation>
        </message>
        <message>
            <source>대표님 답: %1</source>
            <translation>Your answer: %1</translation>
        </message>
        <message>
            <source>%1님 답: %2</source>
            <translation>%1&apos;s answer: %2</translation>
        </message>
        <message>
            <source>보내지 않음</source>
            <translation>Not sent</translation>
        </message>
        <message>
            <source>➜ %1님에게 보내기 · 답은 %2님에게 돌아가요</source>
            <translation>➜ Send to %1 · the answer goes back to %2</translation>
        </message>
        <message>
            <source>➜ %1 %2님에게 물어보기 · 답은 %3님에게 돌아가요</source>
            <translation>➜ Ask %2 on %1 · the answer goes back to %3</translation>
        </message>
        <message>
            <source>내가 직접 답하기 (예: 정보형으로 가되 첫 3초는 공감으로)</source>
            <translation>Answer it yourself (e.g. go informative, but open with three seconds of empathy)</translation>
        </message>
        <message>
            <source>✔ 내가 답하기 · %1님에게 바로 전달</source>
            <translation>✔ Answer myself · straight to %1</translation>
        </message>
        <message>
            <source>보내지 않기 (지금 아는 대로 진행)</source>
            <translation>Don&apos;t send (go on with what is known)</translation>
        </message>
        <message>
            <source>팀장 %1 → 업무 분배 →</source>
            <translation>Lead %1 → divides the work →</translation>
        </message>
        <message>
            <source>목표: %1</source>
            <translation>Goal: %1</translation>
        </message>
        <message>
            <source>%1 %2: %3</source>
            <translation>%1 %2: %3</translation>
        </message>
        <message>
            <source>%1 %2: %3  (결과물 %4)</source>
            <translation>%1 %2: %3  (delivers %4)</translation>
        </message>
        <message>
            <source>모두 끝나면 결과물을 %1님에게 모아, 팀장이 정리해 보고합니다.</source>
            <translation>When all are done, the results are gathered to %1, and the lead reports them together.</translation>
        </message>
        <message>
            <source>팀원마다 끝나면 각자 사장님께 보고합니다.</source>
            <translation>Each member reports to you when done.</translation>
        </message>
        <message>
            <source>승인함 · %1명에게 동시에 지시</source>
            <translation>Approved · instructed %1 people at once</translation>
        </message>
        <message>
            <source>새 분배로 대체됨</source>
            <translation>Replaced by a new division</translation>
        </message>
        <message>
            <source>✔ 승인하고 %1명에게 동시에 지시</source>
            <translation>✔ Approve and instruct %1 people at once</translation>
        </message>
        <message>
            <source>팀에서 찾지 못한 사람이 있어요. 수정 요청으로 다시 나누게 해 주세요.</source>
            <translation>Someone was not found in the team. Send a revision request to have it divided again.</translation>
        </message>
        <message>
            <source>고칠 점 (예: 그림은 두 안 말고 한 안만)</source>
            <translation>What to change (e.g. one design instead of two)</translation>
        </message>
        <message>
            <source>↩ 수정 요청 · %1님이 다시 나눠요</source>
            <translation>↩ Request a revision · %1 divides it again</translation>
        </message>
    </context>
    <context>
        <name>StepCardUploads</name>
        <message>
            <source>이 카드의 파일을 이미 올리는 중이에요</source>
            <translation>The files of this card are already being uploaded</translation>
        </message>
    </context>
    <context>
        <name>TeamColors</name>
        <message>
            <source>%1 앱 팀</source>
            <translation>%1 app team</translation>
        </message>
        <message>
            <source>%1 팀</source>
            <translation>Team %1</translation>
        </message>
    </context>
    <context>
        <name>TeamsApp</name>
        <message>
            <source>설명</source>
            <translation>About</translation>
        </message>
        <message>
            <source>저장하지 않은 흐름</source>
            <translation>Unsaved flow</translation>
        </message>
        <message>
            <source>고친 흐름을 저장하지 않고 나갈까요?</source>
            <translation>Leave without saving the flow you changed?</translation>
        </message>
        <message>
            <source>저장 안 하고 나가기</source>
            <translation>Leave without saving</translation>
        </message>
        <message>
            <source>실패</source>
            <translation>Failed</translation>
        </message>
        <message>
            <source>%1 · %2</source>
            <translation>%1 · %2</translation>
        </message>
        <message>
            <source>사장님</source>
            <translation>Boss</translation>
        </message>
        <message>
            <source>%1 (팀원 아님)</source>
            <translation>%1 (not a member)</translation>
        </message>
        <message>
            <source>팀 이름은 64자까지예요.</source>
            <translation>A team name has at most 64 characters.</translation>
        </message>
        <message>
            <source>팀 이름에는 영문 소문자, 숫자, - 만 쓸 수 있고, - 로 시작할 수 없어요.</source>
            <translation>A team name takes only lower-case letters, digits and -, and cannot begin with -.</translation>
        </message>
        <message numerus="yes">
            <source>팀 %n개</source>
            <translation>
                <numerusform>%n team</numerusform>
                <numerusform>%n teams</numerusform>
            </translation>
        </message>
        <message>
            <source>팀 = 프로젝트 하나예요.
팀으로 채용한 직원은 그 프로젝트 안에서 각자 자기 작업 공간을 받아 일해서, 서로 파일이 섞이지 않아요.
사무실에서는 팀별 책상 구역에 앉아요.
팀을 누르면 팀원과 일하는 방식을 정할 수 있어요: 팀장을 정하면 팀장이 목표를 나눠서, 팀장이 없으면 정해 둔 일의 흐름(순서)대로 일해요.</source>
            <translation>A team is one project.
Employees hired into a team each get their own workspace inside that project, so their files never mix.
In the office they sit in the team's desk area.
Tap a team to set its members and how it works: with a lead, the lead splits the goals; without one, the team follows its saved flow of work (the order).</translation>
        </message>
        <message>
            <source>+ 새 팀</source>
            <translation>+ New team</translation>
        </message>
        <message>
            <source>아직 팀이 없습니다. [+ 새 팀] 으로 프로젝트 하나를 팀으로 만드세요.</source>
            <translation>No teams yet. Use [+ New team] to make a project into a team.</translation>
        </message>
        <message>
            <source>사무실 앱 전용 팀</source>
            <translation>Office app team</translation>
        </message>
        <message>
            <source>팀원 없음</source>
            <translation>No members</translation>
        </message>
        <message>
            <source>%1명 · %2</source>
            <translation>%1 · %2</translation>
        </message>
        <message>
            <source>팀장 %1님이 나눠서 일해요</source>
            <translation>Lead %1 splits the work</translation>
        </message>
        <message numerus="yes">
            <source>정해진 순서대로 · %n단계</source>
            <translation>
                <numerusform>In a set order · %n stage</numerusform>
                <numerusform>In a set order · %n stages</numerusform>
            </translation>
        </message>
        <message>
            <source>일의 흐름 없음</source>
            <translation>No flow of work</translation>
        </message>
        <message>
            <source>새 팀 만들기</source>
            <translation>New team</translation>
        </message>
        <message>
            <source>팀 이름: 영문 소문자, 숫자, - 만 (예: shop-app, blog)</source>
            <translation>Team name: lower-case letters, digits and - only (e.g. shop-app, blog)</translation>
        </message>
        <message>
            <source>프로젝트: 코드 프로젝트(git) 폴더여야 해요. 목록은 Claude로 일해 온 폴더이고, 없으면 폴더 위치를 직접 입력하세요.</source>
            <translation>Project: it must be a code project (git) folder. The list shows folders worked on with Claude; if yours is missing, type its location.</translation>
        </message>
        <message>
            <source>새 팀원의 작업 공간은 ~/work/teams/&lt;팀&gt;/&lt;영문 이름&gt; 이에요.</source>
            <translation>A new member's workspace is ~/work/teams/&lt;team&gt;/&lt;English name&gt;.</translation>
        </message>
        <message>
            <source>팀 이름</source>
            <translation>Team name</translation>
        </message>
        <message>
            <source>예: </source>
            <translation>e.g. </translation>
        </message>
        <message>
            <source>프로젝트 폴더</source>
            <translation>Project folder</translation>
        </message>
        <message>
            <source>목록에서 고르기</source>
            <translation>Pick from the list</translation>
        </message>
        <message>
            <source>또는 폴더 위치 직접 입력</source>
            <translation>or type the folder's location</translation>
        </message>
        <message>
            <source>취소</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>만들기</source>
            <translation>Create</translation>
        </message>
        <message>
            <source>팀 이름과 프로젝트를 정하세요.</source>
            <translation>Give a team name and a project.</translation>
        </message>
        <message>
            <source>%1 팀을 만들었습니다</source>
            <translation>Team %1 created</translation>
        </message>
        <message>
            <source>프로젝트: %1
새 팀원은 ~/work/teams/%2/&lt;영문 이름&gt; 작업 공간에서 일해요.
채용 창에서 이 팀을 고르면 팀원으로 채용되고, [팀원 넣기] 로 기존 직원을 넣을 수도 있어요(작업 폴더는 그대로).
[빼기] 를 해도 작업 공간과 한 일은 남아요. 팀 삭제는 팀원이 없을 때만 돼요.
일하는 방식: 팀장이 있으면 팀장이 나눠서 일하고 일의 흐름은 쓰지 않아요. 팀장이 없으면 일의 흐름대로 일해요.</source>
            <translation>Project: %1
New members work in the workspace ~/work/teams/%2/&lt;English name&gt;.
Pick this team in the hire dialog to hire into it, or bring in an existing employee with [Add member] (their work folder stays).
[Remove] keeps the workspace and the work done. A team can be deleted only when it has no members.
How it works: with a lead, the lead splits the work and the flow is not used. Without a lead, the team follows the flow.</translation>
        </message>
        <message>
            <source>'%1' 앱을 만드는 팀이에요. 팀원에게 무엇을 시키든 이 앱을 만들고 고치는 일이 돼요.
앱 열기·올리기·되돌리기는 [사무실 앱]에서 해요.</source>
            <translation>This team builds the app '%1'. Whatever you ask its members becomes work on building and fixing this app.
Open, publish and roll back the app in [Office apps].</translation>
        </message>
        <message>
            <source>일하는 방식</source>
            <translation>How it works</translation>
        </message>
        <message>
            <source>팀장을 정하면 팀장에게 목표를 줄 때마다 팀장이 팀원별 할 일로 나눠요. 사장님이 승인하면 팀원들이 동시에 일하고, 끝나면 팀장이 모아 보고해요.
팀장이 없으면 아래 '일의 흐름'에 정한 순서대로 일해요.</source>
            <translation>With a lead, every goal you give the lead is split into tasks for the members. Once you approve, the members work at the same time, and the lead gathers the results and reports.
Without a lead, the team works in the order set under 'Flow of work' below.</translation>
        </message>
        <message>
            <source>팀장 없음 · 정해진 순서대로</source>
            <translation>No lead · in a set order</translation>
        </message>
        <message>
            <source>팀장: %1 · 팀장이 나눠서</source>
            <translation>Lead: %1 · the lead splits the work</translation>
        </message>
        <message>
            <source>팀장을 없앴습니다. 이제 일의 흐름에 정한 순서대로 일해요.</source>
            <translation>The lead is removed. The team now works in the order of its flow.</translation>
        </message>
        <message>
            <source>%1님을 팀장으로 정했습니다. 이제 팀장이 나눠서 일해요. 팀장 앞에서 [업무]로 목표를 주세요.</source>
            <translation>%1 is now the lead and splits the work. Give goals with [Work] in front of the lead.</translation>
        </message>
        <message>
            <source>일하는 방식 바꾸기</source>
            <translation>Change how the team works</translation>
        </message>
        <message>
            <source>이제 이 팀은 팀장 %1님이 목표를 나눠서 일해요.
만들어 둔 일의 흐름(%2단계)은 쓰지 않아요. 지우지는 않으니, 팀장을 없애면 그 순서대로 다시 일해요.
바꿀까요?</source>
            <translation>From now on lead %1 splits this team's goals.
The saved flow (stages: %2) is not used. It is not deleted: remove the lead and the team works in that order again.
Change it?</translation>
        </message>
        <message>
            <source>팀장 정하기</source>
            <translation>Set the lead</translation>
        </message>
        <message>
            <source>일의 흐름</source>
            <translation>Flow of work</translation>
        </message>
        <message>
            <source>지금은 팀장이 나눠서 일해서 흐름을 쓰지 않아요.
만들어 둔 흐름(%1단계)은 그대로 있어요. 팀장을 없애면 그 순서대로 다시 일해요.</source>
            <translation>The lead splits the work now, so the flow is not used.
The saved flow (stages: %1) stays. Remove the lead and the team works in that order again.</translation>
        </message>
        <message>
            <source>지금은 팀장이 나눠서 일해서 흐름을 쓰지 않아요.</source>
            <translation>The lead splits the work now, so the flow is not used.</translation>
        </message>
        <message>
            <source>아직 정하지 않았습니다. 흐름이 없으면 직원이 팀원들의 맡은 일을 보고 넘길 곳을 정합니다.</source>
            <translation>Not set yet. Without a flow, employees decide where to hand on by looking at what each member does.</translation>
        </message>
        <message>
            <source>흐름 편집  ›</source>
            <translation>Edit the flow  ›</translation>
        </message>
        <message>
            <source>흐름 만들기  ›</source>
            <translation>Make a flow  ›</translation>
        </message>
        <message>
            <source>흐름 처음부터 다시 시작</source>
            <translation>Restart the flow</translation>
        </message>
        <message>
            <source>프로젝트</source>
            <translation>Project</translation>
        </message>
        <message numerus="yes">
            <source>팀원 %n명</source>
            <translation>
                <numerusform>%n member</numerusform>
                <numerusform>%n members</numerusform>
            </translation>
        </message>
        <message>
            <source>팀원이 없습니다. 채용 창에서 이 팀을 고르거나 아래에서 기존 직원을 넣으세요.</source>
            <translation>No members. Pick this team in the hire dialog, or add an existing employee below.</translation>
        </message>
        <message>
            <source>직원 고르기...</source>
            <translation>Pick an employee...</translation>
        </message>
        <message>
            <source> (%1)</source>
            <translation> (%1)</translation>
        </message>
        <message>
            <source>%1 · %2%3</source>
            <translation>%1 · %2%3</translation>
        </message>
        <message>
            <source>팀원 넣기</source>
            <translation>Add member</translation>
        </message>
        <message>
            <source>%1님을 넣었습니다</source>
            <translation>Added %1</translation>
        </message>
        <message>
            <source>앱 팀으로 데려오기</source>
            <translation>Bring into the app team</translation>
        </message>
        <message>
            <source>%1님은 '%2' 앱 일만 하게 돼요. 원래 하던 일(폴더·대화)을 떠나 새 대화로 시작하고, 원래 폴더는 그대로 남아요. 데려올까요?</source>
            <translation>%1 will work only on the app '%2', leaving the old work (folder, conversation) for a new conversation; the old folder stays. Bring them in?</translation>
        </message>
        <message>
            <source>데려오기</source>
            <translation>Bring in</translation>
        </message>
        <message>
            <source>%1님을 데려왔습니다</source>
            <translation>Brought in %1</translation>
        </message>
        <message>
            <source>팀 삭제</source>
            <translation>Delete team</translation>
        </message>
        <message>
            <source>%1 팀을 삭제할까요? (팀원이 있으면 삭제되지 않습니다)</source>
            <translation>Delete team %1? (A team with members is not deleted)</translation>
        </message>
        <message>
            <source>삭제</source>
            <translation>Delete</translation>
        </message>
        <message>
            <source>%1 팀을 삭제했습니다</source>
            <translation>Team %1 deleted</translation>
        </message>
        <message>
            <source>%1  ★ 팀장</source>
            <translation>%1  ★ Lead</translation>
        </message>
        <message>
            <source>빼기</source>
            <translation>Remove</translation>
        </message>
        <message>
            <source>팀에서 빼기</source>
            <translation>Remove from the team</translation>
        </message>
        <message>
            <source>%1님을 %2 팀에서 뺄까요? 작업 공간과 한 일은 남아요.</source>
            <translation>Remove %1 from team %2? The workspace and the work done stay.</translation>
        </message>
        <message>
            <source>%1님을 뺐습니다</source>
            <translation>Removed %1</translation>
        </message>
        <message>
            <source>%1 (처음으로)</source>
            <translation>%1 (back to the start)</translation>
        </message>
        <message>
            <source>  ⧗ 모두 끝나면</source>
            <translation>  ⧗ when all are done</translation>
        </message>
        <message>
            <source>  → %1 (동시에)</source>
            <translation>  → %1 (at once)</translation>
        </message>
        <message>
            <source>%1 · %2%3%4</source>
            <translation>%1 · %2%3%4</translation>
        </message>
        <message>
            <source>처음부터 다시 · %1</source>
            <translation>Restart · %1</translation>
        </message>
        <message>
            <source>팀이 하던 흐름의 일을 모두 멈추고 첫 단계부터 다시 시작합니다.
· 처리 전·진행 중인 결정 카드, 확인 요청, 사장님 할 일, 넘김 대기를 모두 '취소함'으로 닫습니다.
· 일하는 중인 팀원은 멈추고(Esc), 모두에게 '흐름 초기화, 대기하세요'를 보냅니다.
· 첫 단계 담당에게는 아래에 적은 지시를 보내 새로 시작합니다.
· 작업 폴더·결과물 파일·대화 기록은 지우지 않습니다.</source>
            <translation>Stops all of the team's flow work and starts again from the first stage.
· Closes every open or running decision card, confirmation request, boss task and waiting handoff as 'cancelled'.
· Stops members at work (Esc) and tells everyone 'flow reset, please wait'.
· Sends the instruction written below to the first stage's owner to start afresh.
· Work folders, result files and conversations are not deleted.</translation>
        </message>
        <message>
            <source>이렇게 됩니다</source>
            <translation>What happens</translation>
        </message>
        <message>
            <source>· 팀의 열린 카드를 모두 취소합니다
· 일하는 팀원은 멈추고 대기합니다
· 아래 직원에게 새 지시를 보내 첫 단계부터 다시 돕니다
· 파일과 대화 기록은 그대로 남습니다</source>
            <translation>· Every open card of the team is cancelled
· Members at work stop and wait
· The employee below gets a new instruction and the flow runs again from the first stage
· Files and conversations stay as they are</translation>
        </message>
        <message>
            <source>누구부터 시작할까요?</source>
            <translation>Who starts?</translation>
        </message>
        <message>
            <source>흐름이 저장돼 있지 않아 첫 단계를 모릅니다. 시작할 직원을 골라 주세요.</source>
            <translation>No flow is saved, so the first stage is unknown. Pick who starts.</translation>
        </message>
        <message>
            <source>첫 지시</source>
            <translation>First instruction</translation>
        </message>
        <message>
            <source>새 시즌 기획부터 다시 시작해 주세요.</source>
            <translation>Please start again with the plan for the new season.</translation>
        </message>
        <message>
            <source>첫 지시를 적어 주세요. (아무에게도 보내지 않으려면 '아무에게도 보내지 않기'를 고르세요)</source>
            <translation>Write the first instruction. (To send it to nobody, pick 'Send to nobody')</translation>
        </message>
        <message>
            <source>%1 팀의 열린 카드를 모두 취소하고 일하는 팀원을 멈춥니다. 계속할까요?</source>
            <translation>Every open card of team %1 is cancelled and the members at work stop. Go on?</translation>
        </message>
        <message>
            <source>%1 팀의 열린 카드를 모두 취소하고 일하는 팀원을 멈춥니다. 그다음 %2님에게 첫 지시를 보냅니다. 계속할까요?</source>
            <translation>Every open card of team %1 is cancelled and the members at work stop. Then %2 gets the first instruction. Go on?</translation>
        </message>
        <message>
            <source>흐름 처음부터 다시</source>
            <translation>Restart the flow</translation>
        </message>
        <message>
            <source>다시 시작</source>
            <translation>Restart</translation>
        </message>
        <message>
            <source>처음부터 다시 시작했습니다. 카드 %1개를 취소했고, %2명을 멈췄습니다. %3님이 첫 단계를 시작합니다.</source>
            <translation>Restarted. Cards cancelled: %1; members stopped: %2. %3 starts the first stage.</translation>
        </message>
        <message>
            <source>처음부터 다시 시작했습니다. 카드 %1개를 취소했고, %2명을 멈췄습니다. 모두 대기합니다.</source>
            <translation>Restarted. Cards cancelled: %1; members stopped: %2. Everyone waits.</translation>
        </message>
        <message>
            <source>처음부터 다시 시작했습니다. 카드 %1개를 취소했고. %2님이 첫 단계를 시작합니다.</source>
            <translation>Restarted. Cards cancelled: %1. %2 starts the first stage.</translation>
        </message>
        <message>
            <source>처음부터 다시 시작했습니다. 카드 %1개를 취소했고. 모두 대기합니다.</source>
            <translation>Restarted. Cards cancelled: %1. Everyone waits.</translation>
        </message>
        <message>
            <source>%1  · 흐름의 첫 단계</source>
            <translation>%1  · the flow's first stage</translation>
        </message>
        <message>
            <source>아무에게도 보내지 않기 (모두 대기만)</source>
            <translation>Send to nobody (everyone just waits)</translation>
        </message>
        <message>
            <source>모두 멈추고 대기시키기</source>
            <translation>Stop everyone and wait</translation>
        </message>
        <message>
            <source>모두 멈추고 다시 시작</source>
            <translation>Stop everyone and restart</translation>
        </message>
        <message>
            <source>%1단계의 하는 일을 적어 주세요.</source>
            <translation>Write what stage %1 does.</translation>
        </message>
        <message>
            <source>흐름을 지웠습니다. 직원이 팀원들의 맡은 일을 보고 넘길 곳을 정합니다.</source>
            <translation>Flow cleared. Employees decide where to hand on by looking at what each member does.</translation>
        </message>
        <message>
            <source>흐름을 저장했습니다. 다음 결정 카드부터 이 흐름으로 넘길 곳이 정해집니다.</source>
            <translation>Flow saved. From the next decision card on, this flow decides where work goes.</translation>
        </message>
        <message>
            <source>일의 흐름 · %1</source>
            <translation>Flow of work · %1</translation>
        </message>
        <message>
            <source>단계를 누르면 담당·하는 일·다음 단계를 고칩니다.
단계를 길게 누른 채 끌면(데스크톱은 그냥 끌면) 순서를 바꿉니다. 한 줄로 이어진 흐름이면 '다음 →' 연결도 새 순서대로 다시 이어집니다.
다음 단계를 여러 개 고르면 갈래입니다: 사장님이 결정 카드에서 하나를 고르거나, '모두에게 동시에'로 두면 동시에 넘어갑니다(갈래가 다시 만나는 단계는 모두 끝난 뒤 시작). 앞 단계를 고르면 순환입니다.
촬영·게시처럼 사장님이 직접 하는 일은 담당을 '사장님'으로 두세요.
저장하면 직원들은 이 흐름의 다음 단계로만 넘길 수 있고, 넘길 곳을 비워도 다음 담당이 채워집니다. 앞 단계 담당에게는 수정 요청으로 돌려보낼 수 있습니다.
팀장을 정하면 이 흐름은 쓰지 않아요(지우지는 않아요). 흐름은 팀장이 없는 팀에서만 쓰여요.</source>
            <translation>Tap a stage to change its owner, its task and its next stages.
Hold a stage and drag it (on a desktop, just drag) to change the order. In a flow that runs in one line, the 'next →' links follow the new order too.
Several next stages make a fork: you pick one on the decision card, or with 'all at once' the work goes to all of them (a stage where the branches meet starts when all are done). Picking an earlier stage makes a loop.
For work you do yourself, like filming or posting, set the owner to 'Boss'.
Once saved, employees can hand on only to the next stages of this flow, and an empty handoff target is filled with the next owner. Work can go back to an earlier owner as a revision request.
With a lead this flow is not used (nor deleted). Flows are used only by teams without a lead.</translation>
        </message>
        <message>
            <source>저장</source>
            <translation>Save</translation>
        </message>
        <message>
            <source>아직 단계가 없습니다.
[팀원 순서로 채우기] 로 시작하거나 [+ 단계 추가] 로 하나씩 만드세요.</source>
            <translation>No stages yet.
Start with [Fill in member order] or make them one by one with [+ Add stage].</translation>
        </message>
        <message>
            <source>단계를 길게 누르면(데스크톱은 끌면) 순서를 바꿀 수 있어요.</source>
            <translation>Hold a stage (on a desktop, drag it) to change the order.</translation>
        </message>
        <message>
            <source>+ 단계 추가</source>
            <translation>+ Add stage</translation>
        </message>
        <message>
            <source>팀원 순서로 채우기</source>
            <translation>Fill in member order</translation>
        </message>
        <message>
            <source>흐름 지우기</source>
            <translation>Clear the flow</translation>
        </message>
        <message>
            <source>모든 단계를 지울까요? [저장] 을 눌러야 실제로 지워집니다.</source>
            <translation>Delete every stage? They are really deleted only when you press [Save].</translation>
        </message>
        <message>
            <source>지금 단계를 지우고 팀원 순서대로 새로 만들까요?</source>
            <translation>Replace the stages with new ones in member order?</translation>
        </message>
        <message>
            <source>새로 만들기</source>
            <translation>Make new</translation>
        </message>
        <message>
            <source>(하는 일을 정하세요)</source>
            <translation>(set the task)</translation>
        </message>
        <message>
            <source>결과물 %1</source>
            <translation>Result: %1</translation>
        </message>
        <message>
            <source>⧗ 동시에 하던 앞 갈래가 모두 끝나면 시작</source>
            <translation>⧗ Starts when all the branches before it are done</translation>
        </message>
        <message>
            <source>%1. %2</source>
            <translation>%1. %2</translation>
        </message>
        <message>
            <source>%1 (순환)</source>
            <translation>%1 (loop)</translation>
        </message>
        <message>
            <source>다음 → 없음 (사장님께 보고하고 끝)</source>
            <translation>Next → none (report to the boss and stop)</translation>
        </message>
        <message>
            <source>다음 → %1  (동시에)</source>
            <translation>Next → %1  (at once)</translation>
        </message>
        <message>
            <source>다음 → %1  (사장님이 고름)</source>
            <translation>Next → %1  (the boss picks)</translation>
        </message>
        <message>
            <source> 또는 </source>
            <translation> or </translation>
        </message>
        <message>
            <source>다음 → %1</source>
            <translation>Next → %1</translation>
        </message>
        <message>
            <source>%1단계 편집</source>
            <translation>Edit stage %1</translation>
        </message>
        <message>
            <source>담당: 이 단계를 맡는 팀원, 또는 촬영·게시처럼 사장님이 직접 하는 일이면 '사장님'.
하는 일: 짧게 (예: 방향안, 컨셉·촬영 가이드, 편집).
결과물: 다음 단계에 넘길 파일 (예: out/brief-날짜.md). 결정 카드에서 이 파일이 있어야 넘길 수 있습니다.
다음 단계: 끝나면 넘어갈 곳. 여러 개면 사장님이 카드에서 하나를 고르거나 모두에게 동시에 넘기고, 앞 단계를 고르면 순환입니다.</source>
            <translation>Owner: the member who does this stage, or 'Boss' for work you do yourself, like filming or posting.
Task: short (e.g. direction, concept and shot guide, editing).
Result: the file handed to the next stage (e.g. out/brief-date.md). The decision card can hand on only once this file exists.
Next stages: where the work goes when it is done. With several, you pick one on the card or hand on to all at once; an earlier stage makes a loop.</translation>
        </message>
        <message>
            <source>완료</source>
            <translation>Done</translation>
        </message>
        <message>
            <source>담당</source>
            <translation>Owner</translation>
        </message>
        <message>
            <source>사장님 (직접 하는 일: 촬영·게시 등)</source>
            <translation>Boss (your own work: filming, posting, ...)</translation>
        </message>
        <message>
            <source>하는 일</source>
            <translation>Task</translation>
        </message>
        <message>
            <source>예: 방향안, 컨셉·촬영 가이드, 촬영, 편집</source>
            <translation>e.g. direction, concept and shot guide, filming, editing</translation>
        </message>
        <message>
            <source>결과물 (선택)</source>
            <translation>Result (optional)</translation>
        </message>
        <message>
            <source>예: out/brief-날짜.md</source>
            <translation>e.g. out/brief-date.md</translation>
        </message>
        <message>
            <source>끝나면 다음 단계</source>
            <translation>Next stages when done</translation>
        </message>
        <message>
            <source>단계를 더 만들면 여기서 고를 수 있습니다.</source>
            <translation>Make more stages to pick them here.</translation>
        </message>
        <message>
            <source>이 단계가 끝나면 결과물을 이어받아 일할 단계를 켜세요. 보통은 '추천' 표시가 붙은 바로 다음 단계 하나입니다.</source>
            <translation>Switch on the stages that take over this stage's result. Usually that is the one right after it, marked 'suggested'.</translation>
        </message>
        <message>
            <source>고르는 법 자세히</source>
            <translation>How to pick</translation>
        </message>
        <message>
            <source>· 하나만 켜기: 끝나면 그 단계 담당에게 넘어갑니다 (사장님 승인 카드는 그대로)
· 여러 개 켜기: 갈래. 아래에서 '사장님이 하나 고르기' 또는 '모두에게 동시에'를 정합니다
· 앞 단계 켜기: 순환. 한 바퀴 돈 뒤 처음으로 돌아갑니다
· 아무것도 안 켜기: 이 단계가 마지막. 끝나면 사장님께 보고하고 멈춥니다</source>
            <translation>· One on: the work goes to that stage's owner when done (your approval card stays)
· Several on: a fork. Choose below between 'the boss picks one' and 'all at once'
· An earlier stage on: a loop. After a round it goes back to the start
· None on: this is the last stage. When done it reports to you and stops</translation>
        </message>
        <message>
            <source>접기</source>
            <translation>Hide</translation>
        </message>
        <message>
            <source>%1. %2 · %3</source>
            <translation>%1. %2 · %3</translation>
        </message>
        <message>
            <source>(하는 일)</source>
            <translation>(task)</translation>
        </message>
        <message>
            <source>%1  (앞 단계: 순환)</source>
            <translation>%1  (earlier stage: loop)</translation>
        </message>
        <message>
            <source>%1  · 추천</source>
            <translation>%1  · suggested</translation>
        </message>
        <message>
            <source>다음 단계가 여럿일 때</source>
            <translation>With several next stages</translation>
        </message>
        <message>
            <source>사장님이 결정 카드에서 하나 고르기</source>
            <translation>The boss picks one on the decision card</translation>
        </message>
        <message>
            <source>모두에게 동시에 넘기기 (각자 동시에 일함)</source>
            <translation>Hand on to all at once (they work at the same time)</translation>
        </message>
        <message>
            <source>갈래가 %1. %2 단계에서 다시 만납니다. 그 단계는 갈래가 모두 끝난 뒤 결과물을 한꺼번에 받아 시작해요.</source>
            <translation>The branches meet again at stage %1. %2. That stage starts once all branches are done, with all their results.</translation>
        </message>
        <message>
            <source>갈래가 다시 만나는 단계가 없어요. 갈래마다 따로 끝까지 갑니다.</source>
            <translation>The branches never meet again; each runs to its own end.</translation>
        </message>
        <message>
            <source>동시에 할 단계는 담당이 서로 다른 팀원이어야 하고, 사장님 단계는 둘 수 없어요.</source>
            <translation>Stages done at once need different members as owners, and cannot be boss stages.</translation>
        </message>
        <message>
            <source>순서</source>
            <translation>Order</translation>
        </message>
        <message>
            <source>▲ 위로</source>
            <translation>▲ Up</translation>
        </message>
        <message>
            <source>▼ 아래로</source>
            <translation>▼ Down</translation>
        </message>
        <message>
            <source>이 단계 삭제</source>
            <translation>Delete this stage</translation>
        </message>
    </context>
    <context>
        <name>ToolStore</name>
        <message>
            <source>직원이 자기 폴더 안에서 쓰는 능력입니다. 받은 뒤 직원 앱 → 직원 카드 → [도구]에서 직원마다 켜세요.</source>
            <translation>Skills an employee uses inside its own folder. Once installed, switch them on per employee under Employees → employee card → [Tools].</translation>
        </message>
        <message>
            <source>외부 서비스에 연결합니다. 계정 로그인이 필요하고 쓸 때 비용이 들 수 있습니다. 받은 뒤 [도구]에서 켜고 [연결]에서 로그인하세요.</source>
            <translation>Connections to outside services. They need an account sign-in and may cost money when used. Once installed, switch them on under [Tools] and sign in under [Connections].</translation>
        </message>
        <message>
            <source>목록을 받는 중...</source>
            <translation>Loading the list...</translation>
        </message>
        <message>
            <source>목록을 받지 못했습니다</source>
            <translation>Could not get the list</translation>
        </message>
        <message>
            <source>팩토리 목록을 받지 못해 받아 둔 것만 보입니다 (%1)</source>
            <translation>The factory list could not be fetched, so only what is installed shows (%1)</translation>
        </message>
        <message>
            <source>마켓 목록을 받지 못해 받아 둔 것만 보입니다 (%1)</source>
            <translation>The market list could not be fetched, so only what is installed shows (%1)</translation>
        </message>
        <message>
            <source>아직 항목이 없습니다.</source>
            <translation>No items yet.</translation>
        </message>
        <message>
            <source>받기</source>
            <translation>Get</translation>
        </message>
        <message>
            <source>업데이트</source>
            <translation>Update</translation>
        </message>
        <message>
            <source>지우기</source>
            <translation>Remove</translation>
        </message>
        <message>
            <source>쓰는 직원이 있으면 지울 수 없습니다</source>
            <translation>It cannot be removed while employees use it</translation>
        </message>
        <message>
            <source>처음 쓸 때 설치</source>
            <translation>Installs on first use</translation>
        </message>
        <message>
            <source>로그인 필요</source>
            <translation>Sign-in needed</translation>
        </message>
        <message>
            <source>유료</source>
            <translation>Paid</translation>
        </message>
        <message>
            <source>받음 v%1 · 쓰는 직원 %2명</source>
            <translation>Installed v%1 · used by %2</translation>
        </message>
        <message>
            <source>하는 일: %1</source>
            <translation>What it does: %1</translation>
        </message>
        <message>
            <source>비용: %1</source>
            <translation>Cost: %1</translation>
        </message>
        <message>
            <source>없음</source>
            <translation>None</translation>
        </message>
        <message>
            <source>필요: %1</source>
            <translation>Needs: %1</translation>
        </message>
        <message>
            <source>라이선스: %1</source>
            <translation>Licence: %1</translation>
        </message>
        <message>
            <source>자세히</source>
            <translation>Details</translation>
        </message>
        <message>
            <source>받는 중...</source>
            <translation>Getting...</translation>
        </message>
        <message>
            <source>받지 못했습니다</source>
            <translation>Could not install</translation>
        </message>
    </context>
    <context>
        <name>TouchPaste</name>
        <message>
            <source>붙여넣기</source>
            <translation>Paste</translation>
        </message>
    </context>
    <context>
        <name>TouchText</name>
        <message>
            <source>복사</source>
            <translation>Copy</translation>
        </message>
    </context>
    <context>
        <name>Uploader</name>
        <message>
            <source>고른 파일을 읽지 못했습니다</source>
            <translation>Could not read the chosen file</translation>
        </message>
        <message>
            <source>보내기를 시작하지 못했습니다</source>
            <translation>Could not start sending</translation>
        </message>
        <message>
            <source>연결이 끊겼습니다 (%1)</source>
            <translation>The connection was cut (%1)</translation>
        </message>
        <message>
            <source>올리는 중... (%1/%2) %3%</source>
            <translation>Uploading... (%1/%2) %3%</translation>
        </message>
        <message>
            <source>올리지 못했습니다</source>
            <translation>Could not upload</translation>
        </message>
        <message>
            <source>이 파일은 읽을 수 없어요</source>
            <translation>This file cannot be read</translation>
        </message>
        <message>
            <source>집 PC가 알려 준 올릴 주소가 올바르지 않습니다</source>
            <translation>The upload address the home PC gave is not valid</translation>
        </message>
        <message>
            <source>집 PC가 파일을 다 받았다고 알리지 않았습니다</source>
            <translation>The home PC did not confirm that it holds the whole file</translation>
        </message>
    </context>
    <context>
        <name>UsagePage</name>
        <message>
            <source>오늘</source>
            <translation>Today</translation>
        </message>
        <message>
            <source>7일</source>
            <translation>7 days</translation>
        </message>
        <message>
            <source>30일</source>
            <translation>30 days</translation>
        </message>
        <message>
            <source>기록을 세는 중...</source>
            <translation>Counting the records...</translation>
        </message>
        <message>
            <source>사용량을 불러오지 못했습니다</source>
            <translation>Could not load the usage</translation>
        </message>
        <message>
            <source>이 기간에 쓴 기록이 없습니다.</source>
            <translation>Nothing was used in this period.</translation>
        </message>
        <message>
            <source>Claude 직원의 대화 기록에서 세어요 (Google·Codex 직원은 아직 세지 않아요). &apos;다시 읽은 양&apos;은 같은 내용을 다시 읽은 것이라 많아도 싸게 셈해요.</source>
            <translation>Counted from the Claude employees&apos; conversation logs (Google and Codex employees are not counted yet). &apos;Read again&apos; is the same content read once more, so even a lot of it is counted cheaply.</translation>
        </message>
        <message>
            <source>사용량 %1</source>
            <translation>Usage %1</translation>
        </message>
        <message numerus="yes">
            <source>답한 양 %1 · 다시 읽은 양 %2 · 기억해 둔 양 %3 · 읽은 양 %4 · 응답 %n번</source>
            <translation>
                <numerusform>Answered %1 · Read again %2 · Stored %3 · Read %4 · %n response</numerusform>
                <numerusform>Answered %1 · Read again %2 · Stored %3 · Read %4 · %n responses</numerusform>
            </translation>
        </message>
        <message>
            <source>참고 금액 약 $%1</source>
            <translation>About $%1 for reference</translation>
        </message>
        <message>
            <source>▾ 날짜·모델별</source>
            <translation>▾ By day and model</translation>
        </message>
        <message>
            <source>▴ 접기</source>
            <translation>▴ Fold</translation>
        </message>
        <message numerus="yes">
            <source>%1 · 응답 %n번 · 사용량 %2 · 참고 약 $%3</source>
            <translation>
                <numerusform>%1 · %n response · usage %2 · about $%3</numerusform>
                <numerusform>%1 · %n responses · usage %2 · about $%3</numerusform>
            </translation>
        </message>
    </context>
    <context>
        <name>Visits</name>
        <message>
            <source>하지 못했어요</source>
            <translation>Could not do it</translation>
        </message>
        <message>
            <source>이름이 불쾌해요</source>
            <translation>The name is offensive</translation>
        </message>
        <message>
            <source>괴롭히거나 자꾸 귀찮게 해요</source>
            <translation>Harassing or pestering</translation>
        </message>
        <message>
            <source>그 밖의 문제</source>
            <translation>Something else</translation>
        </message>
    </context>
    <context>
        <name>WorkWindow</name>
        <message>
            <source>닫기</source>
            <translation>Close</translation>
        </message>
        <message>
            <source>업무를 적어 보내세요</source>
            <translation>Write a task and send it</translation>
        </message>
        <message>
            <source>보내기</source>
            <translation>Send</translation>
        </message>
        <message>
            <source>대화 기록을 불러오는 중...</source>
            <translation>Loading the conversation...</translation>
        </message>
        <message>
            <source>기록을 불러올 수 없습니다: %1</source>
            <translation>Cannot load the history: %1</translation>
        </message>
        <message>
            <source>… 너무 길어 앞 %1자만 보여 줍니다 (전체 %2자)</source>
            <translation>… Too long: only the first %1 characters are shown (of %2)</translation>
        </message>
        <message>
            <source>대화 기록이 연결 한 번에 받을 수 있는 크기보다 커서 받지 못했어요. 창을 다시 열면 한 번 더 받아 봅니다.</source>
            <translation>The conversation history is larger than one connection can carry, so it was not loaded. Open the window again to try once more.</translation>
        </message>
        <message>
            <source>보내는 중…</source>
            <translation>Sending…</translation>
        </message>
        <message>
            <source>아직 대화가 없습니다. 아래에 업무를 적어 보내세요.</source>
            <translation>No conversation yet. Write a task below and send it.</translation>
        </message>
        <message numerus="yes">
            <source>결정을 기다리는 카드 %n장</source>
            <translation>
                <numerusform>%n card waiting for a decision</numerusform>
                <numerusform>%n cards waiting for a decision</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>카드 %n장은 위의 카드를 처리하면 보여요</source>
            <translation>
                <numerusform>%n more card shows once those above are handled</numerusform>
                <numerusform>%n more cards show once those above are handled</numerusform>
            </translation>
        </message>
        <message>
            <source>보내지 못했습니다: %1
쓰신 글은 입력칸에 다시 넣어 두었습니다. 네트워크를 확인하고 [말하기]를 다시 눌러 주세요.</source>
            <translation>Could not send: %1
What you wrote is back in the input. Check the network and press [Say it] again.</translation>
        </message>
        <message>
            <source>가−</source>
            <translation>A−</translation>
        </message>
        <message>
            <source>가+</source>
            <translation>A+</translation>
        </message>
        <message>
            <source>대화 글씨 작게</source>
            <translation>Smaller conversation text</translation>
        </message>
        <message>
            <source>대화 글씨 크게</source>
            <translation>Larger conversation text</translation>
        </message>
        <message>
            <source>최소화 (작게)</source>
            <translation>Minimise (compact)</translation>
        </message>
        <message>
            <source>최대화 (화면 전체)</source>
            <translation>Maximise (whole screen)</translation>
        </message>
        <message>
            <source>끌어서 입력칸 높이 조절</source>
            <translation>Drag to change the input's height</translation>
        </message>
        <message>
            <source>다시 출근</source>
            <translation>Back to work</translation>
        </message>
        <message>
            <source>말하기 (Ctrl+Enter)</source>
            <translation>Say it (Ctrl+Enter)</translation>
        </message>
        <message>
            <source>연결됨</source>
            <translation>Connected</translation>
        </message>
        <message>
            <source>로그인 필요</source>
            <translation>Sign-in needed</translation>
        </message>
        <message>
            <source>연결 실패</source>
            <translation>Connection failed</translation>
        </message>
        <message>
            <source>팩토리 도구 (켜짐)</source>
            <translation>Factory tool (on)</translation>
        </message>
        <message>
            <source>상태 모름</source>
            <translation>Status unknown</translation>
        </message>
        <message>
            <source>%1 · 팩토리 도구 (켜짐)
누르면 [도구] 창</source>
            <translation>%1 · factory tool (on)
Press for the [Tools] window</translation>
        </message>
        <message>
            <source>%1 · %2
누르면 연결 상태와 로그인 창을 엽니다</source>
            <translation>%1 · %2
Press to open the connection status and the sign-in window</translation>
        </message>
        <message>
            <source>**%1님에게 물어볼 것** · 아래 카드에서 보낼 수 있어요</source>
            <translation>**To ask %1** · you can send it from the card below</translation>
        </message>
        <message>
            <source>전달됨</source>
            <translation>Delivered</translation>
        </message>
        <message>
            <source>전송 확인 안 됨…</source>
            <translation>Delivery not confirmed…</translation>
        </message>
        <message>
            <source>사장</source>
            <translation>Boss</translation>
        </message>
        <message>
            <source>↩ %1님에게 되돌림</source>
            <translation>↩ Sent back to %1</translation>
        </message>
        <message>
            <source>결정함: %1 → %2님에게 넘김</source>
            <translation>Decided: %1 → handed to %2</translation>
        </message>
        <message>
            <source>%1님에게 넘김</source>
            <translation>Handed to %1</translation>
        </message>
        <message>
            <source>결정함: %1 · 사장님 할 일 끝냄 → %2님에게 알림</source>
            <translation>Decided: %1 · boss task done → %2 told</translation>
        </message>
        <message>
            <source>사장님 할 일 끝냄 → %1님에게 알림</source>
            <translation>Boss task done → %1 told</translation>
        </message>
        <message>
            <source>결정함: %1 → %2님에게 전달</source>
            <translation>Decided: %1 → passed to %2</translation>
        </message>
        <message>
            <source>확인함</source>
            <translation>Acknowledged</translation>
        </message>
        <message>
            <source>↩ %1님에게 되돌림 (전달 대기)</source>
            <translation>↩ Sent back to %1 (waiting to be delivered)</translation>
        </message>
        <message>
            <source>↩ %1님에게 되돌림 (다시 하는 중)</source>
            <translation>↩ Sent back to %1 (being redone)</translation>
        </message>
        <message>
            <source>결정함: %1 → %2님에게 넘김 (전달 대기)</source>
            <translation>Decided: %1 → handed to %2 (waiting to be delivered)</translation>
        </message>
        <message>
            <source>결정함: %1 → %2님에게 넘김 (진행 중)</source>
            <translation>Decided: %1 → handed to %2 (in progress)</translation>
        </message>
        <message>
            <source>%1님에게 넘김 (전달 대기)</source>
            <translation>Handed to %1 (waiting to be delivered)</translation>
        </message>
        <message>
            <source>%1님에게 넘김 (진행 중)</source>
            <translation>Handed to %1 (in progress)</translation>
        </message>
        <message>
            <source>결정함: %1 · 사장님 할 일 중</source>
            <translation>Decided: %1 · boss task under way</translation>
        </message>
        <message>
            <source>사장님 할 일 중</source>
            <translation>Boss task under way</translation>
        </message>
        <message>
            <source>카드를 닫음</source>
            <translation>Card closed</translation>
        </message>
        <message>
            <source>다음 보고로 대체됨</source>
            <translation>Replaced by a later report</translation>
        </message>
        <message>
            <source>흐름 초기화로 취소됨</source>
            <translation>Cancelled by a flow reset</translation>
        </message>
        <message>
            <source>취소됨 (앞 단계부터 다시 진행)</source>
            <translation>Cancelled (redone from an earlier stage)</translation>
        </message>
        <message>
            <source>반려함</source>
            <translation>Rejected</translation>
        </message>
        <message>
            <source>수정 요청함: %1</source>
            <translation>Asked for changes: %1</translation>
        </message>
        <message>
            <source>↓ %1님이 사장님 결정을 요청했어요 · 아래 결정 카드에서 고르세요</source>
            <translation>↓ %1 asks for your decision · choose on the decision card below</translation>
        </message>
        <message>
            <source>사장님께 결정을 요청했던 답 (이미 처리했어요)</source>
            <translation>A reply that asked for your decision (already handled)</translation>
        </message>
        <message>
            <source>지난 보고 · %1</source>
            <translation>Earlier report · %1</translation>
        </message>
        <message>
            <source>↓ %1님이 질문했어요 · 아래 카드에서 답해 주세요</source>
            <translation>↓ %1 asked a question · answer on the card below</translation>
        </message>
        <message>
            <source>그림을 올리는 중이에요. 다 올라가면 다시 보내 주세요</source>
            <translation>A picture is still uploading. Send again once it is up</translation>
        </message>
        <message>
            <source>올리지 못한 그림이 있어요. ×로 빼고 보내 주세요</source>
            <translation>A picture could not be uploaded. Take it out with × and send again</translation>
        </message>
        <message>
            <source>이 이미지를 보고 무엇인지 설명해 주세요.</source>
            <translation>Look at this image and explain what it is.</translation>
        </message>
        <message>
            <source>%1님이 폴더 신뢰를 기다리고 있어요. 신뢰를 허락하면 보낼게요</source>
            <translation>%1 is waiting for the folder to be trusted. It goes once you allow it</translation>
        </message>
        <message>
            <source>%1님이 준비되면 보낼게요</source>
            <translation>It goes once %1 is ready</translation>
        </message>
        <message>
            <source>앞에 일이 있어 줄을 섰습니다 (%1번째)</source>
            <translation>Other work comes first, so it is in the queue (number %1)</translation>
        </message>
        <message>
            <source>%1님에게 보내지 못한 글을 입력칸에 다시 넣어 두었어요</source>
            <translation>What could not be sent to %1 is back in their input</translation>
        </message>
        <message>
            <source>⚠ 전송이 확인되지 않았습니다. 네트워크를 확인하는 중%1</source>
            <translation>⚠ The send was not confirmed. Checking the network%1</translation>
        </message>
        <message>
            <source>↑ 보내기 전에 로그인 상태를 확인하는 중%1</source>
            <translation>↑ Checking the sign-in before sending%1</translation>
        </message>
        <message>
            <source>⚠ 집 PC가 답하지 않습니다. 네트워크를 확인하는 중%1</source>
            <translation>⚠ The home PC is not answering. Checking the network%1</translation>
        </message>
        <message>
            <source>↑ 보내는 중%1</source>
            <translation>↑ Sending%1</translation>
        </message>
        <message>
            <source>✓ 전달됨 · %1님이 받는 중%2</source>
            <translation>✓ Delivered · %1 is taking it%2</translation>
        </message>
        <message>
            <source>%1님이 퇴근 상태예요. [다시 출근]을 누르면 하던 대화를 이어받아요.</source>
            <translation>%1 has gone home. Press [Back to work] to carry on the conversation.</translation>
        </message>
        <message>
            <source>%1님이 퇴근 상태예요 (%2). [다시 출근]을 누르면 하던 대화를 이어받아요.</source>
            <translation>%1 has gone home (%2). Press [Back to work] to carry on the conversation.</translation>
        </message>
        <message>
            <source>연결이 끊겨 마지막으로 받은 대화를 보여 줍니다. 다시 연결되면 새로 고칩니다.</source>
            <translation>The connection is lost; this is the conversation as last received. It refreshes once connected again.</translation>
        </message>
        <message>
            <source>연결이 끊겼습니다. 다시 연결되면 %1님이 아직 일하는 중인지 확인합니다.</source>
            <translation>The connection is lost. Once connected again, the app checks whether %1 is still working.</translation>
        </message>
        <message>
            <source>%1  생각하며 일하는 중  ·  %2초</source>
            <translation>%1  thinking and working  ·  %2 s</translation>
        </message>
        <message>
            <source>%1  생각하며 일하는 중</source>
            <translation>%1  thinking and working</translation>
        </message>
        <message>
            <source>멈추기</source>
            <translation>Stop</translation>
        </message>
        <message>
            <source>한 번 더 누르면 멈춰요</source>
            <translation>Press again to stop</translation>
        </message>
        <message>
            <source>%1님이 하던 일을 멈춥니다. 이미 고친 파일은 그대로 남아요.</source>
            <translation>Stops what %1 is doing. Files already changed stay as they are.</translation>
        </message>
        <message>
            <source>멈추지 못했어요</source>
            <translation>Could not stop</translation>
        </message>
        <message>
            <source>%1  (여러 개 고를 수 있어요)</source>
            <translation>%1  (pick as many as you like)</translation>
        </message>
        <message>
            <source>%1 →</source>
            <translation>%1 →</translation>
        </message>
        <message>
            <source>&apos;%1&apos;에 답을 골라 주세요.</source>
            <translation>Please answer &apos;%1&apos;.</translation>
        </message>
        <message>
            <source>Q%1. </source>
            <translation>Q%1. </translation>
        </message>
        <message>
            <source>⏳ %1 · 직원이 질문했습니다 (사장님이 답합니다)</source>
            <translation>⏳ %1 · The employee asked a question (the boss answers)</translation>
        </message>
        <message>
            <source>⏳ 사장님이 작업 폴더를 신뢰해 주기를 기다리는 중</source>
            <translation>⏳ Waiting for the boss to trust the work folder</translation>
        </message>
        <message>
            <source>✓ 거절함 · 넘기는 중…</source>
            <translation>✓ Denied · passing it on…</translation>
        </message>
        <message>
            <source>✓ 승인함 · 넘기는 중…</source>
            <translation>✓ Approved · passing it on…</translation>
        </message>
        <message>
            <source>✔ 답 보내기 · %1님에게</source>
            <translation>✔ Send the answers · to %1</translation>
        </message>
        <message>
            <source>거절 보내는 중…</source>
            <translation>Sending the denial…</translation>
        </message>
        <message>
            <source>거절</source>
            <translation>Deny</translation>
        </message>
        <message>
            <source>거절을 보내지 못했어요</source>
            <translation>Could not send the denial</translation>
        </message>
        <message>
            <source>거절을 보냈는데 %1님 화면이 아직 그대로예요. 한 번 더 눌러 주세요</source>
            <translation>The denial went, but %1&apos;s screen has not changed. Please press once more</translation>
        </message>
        <message>
            <source>답을 전달하지 못했습니다: %1</source>
            <translation>Could not deliver the answers: %1</translation>
        </message>
        <message>
            <source>답하지 않고 질문을 닫습니다. %1님은 답 없이 하던 일을 이어갑니다.</source>
            <translation>Closes the question without an answer. %1 carries on without one.</translation>
        </message>
        <message numerus="yes">
            <source>답하지 않은 질문이 %n개 있어요</source>
            <translation>
                <numerusform>%n question still unanswered</numerusform>
                <numerusform>%n questions still unanswered</numerusform>
            </translation>
        </message>
        <message>
            <source>사장 승인 대기</source>
            <translation>Waiting for the boss&apos;s approval</translation>
        </message>
        <message>
            <source>사장님 답변</source>
            <translation>Boss&apos;s answer</translation>
        </message>
        <message>
            <source>승인 보내는 중…</source>
            <translation>Sending the approval…</translation>
        </message>
        <message>
            <source>승인을 보내지 못했어요</source>
            <translation>Could not send the approval</translation>
        </message>
        <message>
            <source>승인을 보냈는데 %1님 화면이 아직 그대로예요. 한 번 더 눌러 주세요</source>
            <translation>The approval went, but %1&apos;s screen has not changed. Please press once more</translation>
        </message>
        <message>
            <source>위에서 하나를 고르거나 직접 입력해 주세요</source>
            <translation>Pick one above or write your own answer</translation>
        </message>
        <message>
            <source>이 폴더에서 일해도 될까요?</source>
            <translation>May I work in this folder?</translation>
        </message>
        <message>
            <source>정말 취소할까요? 한 번 더 누르면 답 없이 닫혀요</source>
            <translation>Really cancel? Press once more to close it without an answer</translation>
        </message>
        <message>
            <source>직접 입력 (선택지 대신 내 말로 답하기)</source>
            <translation>Write your own (answer in your words instead)</translation>
        </message>
        <message>
            <source>질문 대기</source>
            <translation>Question waiting</translation>
        </message>
        <message>
            <source>질문 취소</source>
            <translation>Cancel the question</translation>
        </message>
        <message>
            <source>폴더 신뢰 승인</source>
            <translation>Trust the folder</translation>
        </message>
        <message>
            <source>허락이 필요해요</source>
            <translation>Permission needed</translation>
        </message>
            <message>
            <source>처리하지 못했습니다: %1</source>
            <translation>Could not be done: %1</translation>
        </message>
        <message>
            <source>협업 요청  %1 → %2</source>
            <translation>Collaboration request  %1 → %2</translation>
        </message>
        <message>
            <source>받는 사람(%1)을 같은 팀에서 찾지 못했습니다. 반려하면 직원에게 알립니다.</source>
            <translation>The receiver (%1) was not found in the team. Rejecting tells the employee.</translation>
        </message>
        <message>
            <source>승인하고 전달</source>
            <translation>Approve and pass on</translation>
        </message>
        <message>
            <source>반려</source>
            <translation>Reject</translation>
        </message>
        <message>
            <source>승인함 · %1님이 하던 일을 끝내면 전달됩니다</source>
            <translation>Approved · passed on when %1 finishes the current work</translation>
        </message>
        <message>
            <source>승인함 · %1님이 진행 중</source>
            <translation>Approved · %1 is on it</translation>
        </message>
        <message>
            <source>협업 요청을 처리하지 못했습니다: %1</source>
            <translation>The collaboration request could not be handled: %1</translation>
        </message>
        <message>
            <source>카드와 별개로 %1님에게만 보내요 (질문·추가 지시). 결정은 위 카드에서</source>
            <translation>Goes to %1 only, apart from the card (questions, further instructions). Decide on the card above</translation>
        </message>
        <message numerus="yes">
            <source>그림 %n장</source>
            <translation>
                <numerusform>%n picture</numerusform>
                <numerusform>%n pictures</numerusform>
            </translation>
        </message>
        <message>
            <source>%1님이 지금 일을 끝내면 차례로 보냅니다</source>
            <translation>These go to %1 one by one once the current work is done</translation>
        </message>
        <message numerus="yes">
            <source>줄 선 지시 %n개 보기</source>
            <translation>
                <numerusform>Show %n queued instruction</numerusform>
                <numerusform>Show %n queued instructions</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>줄 선 지시 %n개 접기</source>
            <translation>
                <numerusform>Hide %n queued instruction</numerusform>
                <numerusform>Hide %n queued instructions</numerusform>
            </translation>
        </message>
        <message>
            <source>%1. %2 · %3</source>
            <translation>%1. %2 · %3</translation>
        </message>
        <message>
            <source>취소</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>줄에서 빼지 못했습니다: %1</source>
            <translation>Could not take it out of the queue: %1</translation>
        </message>
        <message>
            <source>못 올림</source>
            <translation>Not sent</translation>
        </message>
        <message>
            <source>눌러서 다시 올리기</source>
            <translation>Tap to upload again</translation>
        </message>
        <message>
            <source>빼기</source>
            <translation>Remove</translation>
        </message>
        <message>
            <source>그림 보여 주기</source>
            <translation>Show a picture</translation>
        </message>
        <message>
            <source>그림은 한 번에 %1장까지 보낼 수 있어요</source>
            <translation>You can send up to %1 pictures at a time</translation>
        </message>
        <message>
            <source>%1님에게 보여 줄 그림</source>
            <translation>Pictures to show %1</translation>
        </message>
        <message>
            <source>이 기기에서는 아직 그림을 고를 수 없어요</source>
            <translation>Pictures cannot be picked on this device yet</translation>
        </message>
</context>
    <context>
        <name>WorldOverlays</name>
        <message>
            <source>%1 · 퇴근</source>
            <translation>%1 · gone home</translation>
        </message>
    </context>
    <context>
        <name>WorldView</name>
        <message>
            <source>설정</source>
            <translation>Settings</translation>
        </message>
        <message>
            <source>밀기</source>
            <translation>Push</translation>
        </message>
        <message>
            <source>건드리기</source>
            <translation>Poke</translation>
        </message>
    </context>
    <context>
        <name>단추</name>
        <message>
            <source>승인</source>
            <translation>Approve</translation>
        </message>
    </context>
    <context>
        <name>앱 이름</name>
        <message>
            <source>메신저</source>
            <translation>Messenger</translation>
        </message>
        <message>
            <source>직원</source>
            <translation>Employees</translation>
        </message>
        <message>
            <source>팀</source>
            <translation>Teams</translation>
        </message>
        <message>
            <source>업무 현황</source>
            <translation>Work board</translation>
        </message>
        <message>
            <source>팩토리</source>
            <translation>Factory</translation>
        </message>
        <message>
            <source>마켓</source>
            <translation>Market</translation>
        </message>
        <message>
            <source>사용량</source>
            <translation>Usage</translation>
        </message>
        <message>
            <source>회사</source>
            <translation>Company</translation>
        </message>
        <message>
            <source>임원</source>
            <translation>Executives</translation>
        </message>
        <message>
            <source>사무실 앱</source>
            <translation>Office apps</translation>
        </message>
    </context>
    <context>
        <name>칸</name>
        <message>
            <source>대기</source>
            <translation>Queued</translation>
        </message>
        <message>
            <source>진행</source>
            <translation>Doing</translation>
        </message>
        <message>
            <source>사장님</source>
            <translation>Boss</translation>
        </message>
        <message>
            <source>끝남</source>
            <translation>Done</translation>
        </message>
    </context>
    <context>
        <name>파일</name>
        <message>
            <source>지우기</source>
            <translation>Delete</translation>
        </message>
    </context>
    <context>
        <name>흐름</name>
        <message>
            <source>지우기</source>
            <translation>Clear</translation>
        </message>
    </context>
    <context>
        <name>AppMaker</name>
        <message>
            <source>실패</source>
            <translation>Failed</translation>
        </message>
        <message>
            <source>아직 올리지 않았어요</source>
            <translation>Not published yet</translation>
        </message>
        <message>
            <source>버전 %1 사용 중</source>
            <translation>Version %1 in use</translation>
        </message>
        <message>
            <source>%1 · 손님 요청이 있어요</source>
            <translation>%1 · A guest is asking</translation>
        </message>
        <message>
            <source>%1 · 올릴 고친 것이 있어요</source>
            <translation>%1 · Changes to publish</translation>
        </message>
        <message>
            <source>%1 팀</source>
            <translation>Team %1</translation>
        </message>
        <message>
            <source>%1 앱 담당</source>
            <translation>On the %1 app</translation>
        </message>
        <message>
            <source>데려올 수 있는 직원이 없어요.</source>
            <translation>There is nobody to bring.</translation>
        </message>
        <message>
            <source>우리 사무실 앱</source>
            <translation>Our office apps</translation>
        </message>
        <message>
            <source>+ 새 앱</source>
            <translation>+ New app</translation>
        </message>
        <message>
            <source>직원에게 우리끼리 쓸 앱(휴가 신청, 비품 대여, 일정표 같은 것)을 만들게 할 수 있어요.
[+ 새 앱]으로 앱을 만들고 맡을 직원을 정하면, 그 직원에게 무엇을 시키든 그 앱을 만들고 고치는 일이 돼요.
다 되면 여기서 [올리기]를 누르세요. 홈 화면에 아이콘이 생기고 사장님과 임원이 같이 써요.</source>
            <translation>Your employees can build apps for the company&apos;s own use (leave requests, lending supplies, a schedule and the like).
Make an app with [+ New app] and choose who works on it: whatever you tell them then becomes work on that app.
When it is ready, press [Publish] here. An icon appears on the home screen, and you and your executives use it together.</translation>
        </message>
        <message>
            <source>손님 요청</source>
            <translation>Guest requests</translation>
        </message>
        <message>
            <source>%1님</source>
            <translation>%1</translation>
        </message>
        <message>
            <source>&apos;%1&apos; 앱을 쓰고 싶어 해요</source>
            <translation>would like to use the &apos;%1&apos; app</translation>
        </message>
        <message>
            <source>허락</source>
            <translation>Allow</translation>
        </message>
        <message>
            <source>%1님이 &apos;%2&apos; 앱을 쓸 수 있어요</source>
            <translation>%1 can use the &apos;%2&apos; app</translation>
        </message>
        <message>
            <source>거절</source>
            <translation>Refuse</translation>
        </message>
        <message>
            <source>거절했어요</source>
            <translation>Refused</translation>
        </message>
        <message>
            <source>다른 회사에서 방문한 손님이 이 앱들을 쓰고 싶어 해요. 허락한 손님은 각 앱 화면의 &apos;손님&apos; 칸에서 거둘 수 있어요.</source>
            <translation>Guests visiting from other companies would like to use these apps. You can take back a permission in the &apos;Guests&apos; part of each app&apos;s page.</translation>
        </message>
        <message>
            <source>백업</source>
            <translation>Backup</translation>
        </message>
        <message>
            <source>마지막 백업: %1</source>
            <translation>Last backup: %1</translation>
        </message>
        <message>
            <source>아직 백업하지 않았어요.</source>
            <translation>No backup yet.</translation>
        </message>
        <message>
            <source>하루 한 번 앱과 같이 쓰는 데이터를 집 PC의 백업 폴더에 날짜별로 남겨요 (14일치). 그 폴더를 외장 디스크나 클라우드 폴더로 옮겨 두면 더 안전해요.</source>
            <translation>Once a day the apps and their shared data are kept in the home PC&apos;s backup folder, one folder per date (14 days). Moving that folder to an external disk or a cloud folder makes it safer.</translation>
        </message>
        <message>
            <source>지금 백업</source>
            <translation>Back up now</translation>
        </message>
        <message>
            <source>백업했어요</source>
            <translation>Backed up</translation>
        </message>
        <message>
            <source>새 앱 만들기</source>
            <translation>New app</translation>
        </message>
        <message>
            <source>앱 이름</source>
            <translation>App name</translation>
        </message>
        <message>
            <source>예: 휴가 신청</source>
            <translation>e.g. Leave requests</translation>
        </message>
        <message>
            <source>영문 이름</source>
            <translation>English name</translation>
        </message>
        <message>
            <source>영문 소문자, 숫자, - 만 (예: vacation). 앱 폴더와 주소에 써요.</source>
            <translation>Lower-case letters, digits and - only (e.g. vacation). Used for the app&apos;s folder and address.</translation>
        </message>
        <message>
            <source>아이콘 색</source>
            <translation>Icon colour</translation>
        </message>
        <message>
            <source>맡을 직원</source>
            <translation>Who works on it</translation>
        </message>
        <message>
            <source>지금 있는 직원을 데려오면 그 직원은 이 앱 일만 해요. 원래 하던 일(폴더·대화)을 떠나 새 대화로 시작하고, 원래 폴더는 그대로 남아요.
아무도 고르지 않으면 앱을 만든 뒤 [직원 채용]으로 새로 뽑을 수 있어요.</source>
            <translation>An employee you bring works only on this app. They leave their old work (folder and conversation) and start a new conversation; the old folder stays as it is.
If you choose nobody, you can hire someone new with [Hire] after making the app.</translation>
        </message>
        <message>
            <source>취소</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>만들기</source>
            <translation>Make</translation>
        </message>
        <message>
            <source>앱 이름과 영문 이름을 정하세요.</source>
            <translation>Give the app a name and an English name.</translation>
        </message>
        <message>
            <source>영문 이름에는 영문 소문자, 숫자, - 만 쓸 수 있어요. 31자까지이고 -로 시작할 수 없어요.</source>
            <translation>The English name takes only lower-case letters, digits and -, at most 31 characters, and cannot start with -.</translation>
        </message>
        <message>
            <source>%1 앱을 만들었어요. 맡은 직원에게 어떤 앱인지 말해 주세요.</source>
            <translation>Made the %1 app. Tell the employees on it what the app is for.</translation>
        </message>
        <message>
            <source>%1 앱을 만들었어요. 일하는 중이라 데려오지 못한 직원: %2</source>
            <translation>Made the %1 app. Not brought because they are working: %2</translation>
        </message>
        <message>
            <source>지금 쓰는 버전</source>
            <translation>Version in use</translation>
        </message>
        <message>
            <source>아직 올리지 않았어요. 맡은 직원이 만들면 아래에서 [올리기]를 누르세요.</source>
            <translation>Not published yet. Once the employees on it have built it, press [Publish] below.</translation>
        </message>
        <message>
            <source>버전 %1</source>
            <translation>Version %1</translation>
        </message>
        <message>
            <source>열기</source>
            <translation>Open</translation>
        </message>
        <message>
            <source>서버 프로그램</source>
            <translation>Server program</translation>
        </message>
        <message>
            <source>실행 중</source>
            <translation>Running</translation>
        </message>
        <message>
            <source>앱을 열면 시작해요</source>
            <translation>Starts when the app is opened</translation>
        </message>
        <message>
            <source>바깥 주소에 접속하지 않아요</source>
            <translation>Reaches no outside address</translation>
        </message>
        <message>
            <source>바깥 주소: %1</source>
            <translation>Outside addresses: %1</translation>
        </message>
        <message>
            <source>이 앱은 집 PC에서 프로그램을 돌려요. 격리되어 있어 quorvel 설정과 비밀 파일은 읽지 못하고, 적어 둔 바깥 주소에만 접속해요.</source>
            <translation>This app runs a program on the home PC. It is isolated: it cannot read quorvel&apos;s settings or secret files, and it reaches only the outside addresses listed.</translation>
        </message>
        <message>
            <source>맡은 직원</source>
            <translation>Employees on it</translation>
        </message>
        <message>
            <source>맡은 직원이 없어요. 직원을 채용하면 이 앱 팀으로 들어와요.</source>
            <translation>Nobody works on it. Employees you hire for it join this app&apos;s team.</translation>
        </message>
        <message>
            <source>+ 직원 채용</source>
            <translation>+ Hire</translation>
        </message>
        <message>
            <source>+ 기존 직원 데려오기</source>
            <translation>+ Bring an employee</translation>
        </message>
        <message>
            <source>고치고 싶은 것은 맡은 직원에게 업무 창에서 그냥 말하면 돼요.</source>
            <translation>To change something, just tell the employees on it in their work window.</translation>
        </message>
        <message>
            <source>지난 버전</source>
            <translation>Earlier versions</translation>
        </message>
        <message>
            <source>버전 %1 · %2</source>
            <translation>Version %1 · %2</translation>
        </message>
        <message>
            <source>이 버전으로</source>
            <translation>Use this version</translation>
        </message>
        <message>
            <source>이전 버전으로</source>
            <translation>Back to an earlier version</translation>
        </message>
        <message>
            <source>모두가 쓰는 앱을 이전 버전(%1)으로 되돌릴까요? 데이터는 그대로예요.</source>
            <translation>Turn the app everyone uses back to the earlier version (%1)? The data stays as it is.</translation>
        </message>
        <message>
            <source>되돌리기</source>
            <translation>Turn back</translation>
        </message>
        <message>
            <source>이전 버전(%1)으로 되돌렸어요</source>
            <translation>Turned back to the earlier version (%1)</translation>
        </message>
        <message>
            <source>누가 쓰나</source>
            <translation>Who uses it</translation>
        </message>
        <message>
            <source>임원도 쓰기</source>
            <translation>Executives use it too</translation>
        </message>
        <message>
            <source>임원도 써요</source>
            <translation>Executives use it too</translation>
        </message>
        <message>
            <source>사장님만 써요</source>
            <translation>Only you use it</translation>
        </message>
        <message>
            <source>끄면 사장님과 이 앱 팀을 맡은 임원만 써요.</source>
            <translation>When off, only you and the executives in charge of this app&apos;s team use it.</translation>
        </message>
        <message>
            <source>앱 지우기</source>
            <translation>Delete the app</translation>
        </message>
        <message>
            <source>맡은 직원을 먼저 해고하거나 다른 팀으로 옮겨야 지울 수 있어요. 지워도 앱과 데이터는 집 PC의 보관 폴더에 남아요.</source>
            <translation>Fire the employees on it or move them to another team first. A deleted app and its data stay in the home PC&apos;s archive folder.</translation>
        </message>
        <message>
            <source>&apos;%1&apos; 앱을 지울까요? 홈 화면 아이콘과 앱 팀이 없어지고, 앱과 데이터는 보관 폴더로 옮겨요.</source>
            <translation>Delete the &apos;%1&apos; app? Its home screen icon and its team go away, and the app and its data move to the archive folder.</translation>
        </message>
        <message>
            <source>지우기</source>
            <translation>Delete</translation>
        </message>
        <message>
            <source>&apos;%1&apos; 앱을 지웠어요</source>
            <translation>Deleted the &apos;%1&apos; app</translation>
        </message>
        <message>
            <source>올릴 고친 것: %1개</source>
            <translation>Changes to publish: %1</translation>
        </message>
        <message>
            <source>올릴 고친 것 없음</source>
            <translation>Nothing to publish</translation>
        </message>
        <message>
            <source>직원이 아직 마무리하지 않은 고친 것이 있어요 (올리기에 들어가지 않아요). 직원에게 &quot;고친 것 커밋해 줘&quot;라고 말해 주세요.</source>
            <translation>Some changes are not finished yet (they are not published). Tell the employee &quot;commit your changes&quot;.</translation>
        </message>
        <message>
            <source>미리 보기</source>
            <translation>Preview</translation>
        </message>
        <message>
            <source>올리기</source>
            <translation>Publish</translation>
        </message>
        <message>
            <source>%1님이 고친 것을 모두에게 올릴까요?</source>
            <translation>Publish %1&apos;s changes for everyone?</translation>
        </message>
        <message>
            <source>새 버전(%1)을 올렸어요. 홈 화면의 아이콘으로 열 수 있어요.</source>
            <translation>Published a new version (%1). Its home screen icon opens it.</translation>
        </message>
        <message>
            <source>손님</source>
            <translation>Guests</translation>
        </message>
        <message>
            <source>다른 회사에서 방문한 손님이 이 앱을 쓰고 싶다고 요청하면 여기에 보여요.</source>
            <translation>When a guest visiting from another company asks to use this app, it shows here.</translation>
        </message>
        <message>
            <source>%1님이 쓰고 싶어 해요</source>
            <translation>%1 would like to use it</translation>
        </message>
        <message>
            <source>%1님이 이 앱을 쓸 수 있어요</source>
            <translation>%1 can use this app</translation>
        </message>
        <message>
            <source>%1님 · 쓸 수 있어요</source>
            <translation>%1 · may use it</translation>
        </message>
        <message>
            <source>거두기</source>
            <translation>Take back</translation>
        </message>
        <message>
            <source>%1님이 이 앱을 더 쓰지 못하게 할까요? 열어 둔 화면도 닫혀요.</source>
            <translation>Stop %1 from using this app? Pages they have open close too.</translation>
        </message>
        <message>
            <source>거뒀어요</source>
            <translation>Taken back</translation>
        </message>
        <message>
            <source>손님은 앱이 손님에게 열어 둔 내용만 볼 수 있어요. 허락은 거둘 때까지 남아서 다음 방문에도 쓸 수 있어요.</source>
            <translation>Guests see only what the app opens to guests. A permission lasts until you take it back, so it holds on their next visit too.</translation>
        </message>
        <message>
            <source>직원 데려오기</source>
            <translation>Bring employees</translation>
        </message>
        <message>
            <source>&apos;%1&apos; 앱을 맡을 직원</source>
            <translation>Who works on the &apos;%1&apos; app</translation>
        </message>
        <message>
            <source>데려온 직원은 이 앱 일만 해요. 원래 하던 일(폴더·대화)을 떠나 새 대화로 시작하고, 원래 폴더는 그대로 남아요. 일하는 중인 직원은 일이 끝난 뒤에 데려올 수 있어요.</source>
            <translation>An employee you bring works only on this app. They leave their old work (folder and conversation) and start a new conversation; the old folder stays as it is. An employee who is working can be brought once the work is done.</translation>
        </message>
        <message>
            <source>데려오기</source>
            <translation>Bring</translation>
        </message>
        <message>
            <source>데려올 직원을 고르세요.</source>
            <translation>Choose whom to bring.</translation>
        </message>
        <message>
            <source>데려왔어요: %1</source>
            <translation>Brought: %1</translation>
        </message>
        <message>
            <source>데려오지 못했어요: %1</source>
            <translation>Could not bring: %1</translation>
        </message>
        <message>
            <source>%1 (%2)</source>
            <translation>%1 (%2)</translation>
        </message>
    </context>
    <context>
        <name>HomeInstall</name>
        <message>
            <source>설치할 버전을 확인하는 중이에요</source>
            <translation>Checking which version to install</translation>
        </message>
        <message>
            <source>인터넷에 연결하지 못했어요. 연결을 확인하고 다시 시도해 주세요.</source>
            <translation>Could not connect to the internet. Check the connection and try again.</translation>
        </message>
        <message>
            <source>설치 파일 정보를 받지 못했어요 (%1). 잠시 뒤 다시 시도해 주세요.</source>
            <translation>Could not get the installer information (%1). Please try again in a moment.</translation>
        </message>
        <message>
            <source>설치 파일 정보를 읽지 못했어요. 잠시 뒤 다시 시도해 주세요.</source>
            <translation>Could not read the installer information. Please try again in a moment.</translation>
        </message>
        <message>
            <source>이 Mac에 맞는 설치 파일이 없어요.</source>
            <translation>There is no installer for this Mac.</translation>
        </message>
        <message>
            <source>설치 파일 정보가 올바르지 않아요.</source>
            <translation>The installer information is not valid.</translation>
        </message>
        <message>
            <source>설치 파일을 받기 시작하지 못했어요.</source>
            <translation>Could not start downloading the installer.</translation>
        </message>
        <message>
            <source>설치 파일을 받지 못했어요 (%1). 잠시 뒤 다시 시도해 주세요.</source>
            <translation>Could not download the installer (%1). Please try again in a moment.</translation>
        </message>
        <message>
            <source>받은 파일이 올바르지 않아 설치하지 않았어요. 다시 시도해 주세요.</source>
            <translation>The downloaded file was not valid, so nothing was installed. Please try again.</translation>
        </message>
        <message>
            <source>설치 파일을 푸는 중이에요</source>
            <translation>Unpacking the installer</translation>
        </message>
        <message>
            <source>설치 파일을 풀지 못했어요.</source>
            <translation>Could not unpack the installer.</translation>
        </message>
        <message>
            <source>설치하는 중이에요</source>
            <translation>Installing</translation>
        </message>
        <message>
            <source>설치를 시작하지 못했어요.</source>
            <translation>Could not start the installation.</translation>
        </message>
        <message>
            <source>설치 파일을 받는 중이에요... %1%</source>
            <translation>Downloading the installer... %1%</translation>
        </message>
        <message>
            <source>브라우저에서 로그인해 주세요</source>
            <translation>Please sign in through the browser</translation>
        </message>
        <message>
            <source>Claude Code를 받는 중이에요 (몇 분 걸릴 수 있어요)</source>
            <translation>Downloading Claude Code (this can take a few minutes)</translation>
        </message>
        <message>
            <source>설치하지 못했어요.</source>
            <translation>Could not install.</translation>
        </message>
    </context>
</TS>
