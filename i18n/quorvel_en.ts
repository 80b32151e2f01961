<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ko">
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
</TS>
