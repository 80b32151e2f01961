<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="ko">
<context>
    <name>HireDialog</name>
    <message>
        <source>직원</source>
        <translation>Staff member</translation>
    </message>
</context>
<context>
    <name>AskRelay</name>
    <message>
        <source>%1층 %2</source>
        <translation>Floor %1 %2</translation>
    </message>
</context>
</TS>
