<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ko">
<context>
    <name>HireDialog</name>
    <message>
        <source>직원</source>
        <translation>Employee</translation>
    </message>
</context>
<context>
    <name>AskRelay</name>
    <message>
        <source>%1층 %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
