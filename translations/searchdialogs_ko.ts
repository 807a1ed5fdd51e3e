<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko_KR" sourcelanguage="ja_JP">
<context>
    <name>sd::SearchDialog</name>
    <message>
        <source>検索</source>
        <translation>찾기</translation>
    </message>
    <message>
        <source>置換</source>
        <translation>바꾸기</translation>
    </message>
    <message>
        <source>検索文字列 : </source>
        <translation>찾을 내용(&amp;N):</translation>
    </message>
    <message>
        <source>置換文字列 : </source>
        <translation>바꿀 내용(&amp;P):</translation>
    </message>
    <message>
        <source>検索文字列</source>
        <translation>찾을 내용</translation>
    </message>
    <message>
        <source>置換文字列</source>
        <translation>바꿀 내용</translation>
    </message>
    <message>
        <source>大文字と小文字を区別</source>
        <translation>대/소문자 구분(&amp;C)</translation>
    </message>
    <message>
        <source>エンターキーで文字列をリストに追加</source>
        <translation>Enter 키를 누르면 기록에 추가(&amp;E)</translation>
    </message>
    <message>
        <source>次を検索時に文字列をリストに追加</source>
        <translation>다음 찾기 시 기록에 추가(&amp;X)</translation>
    </message>
    <message>
        <source>検索方向</source>
        <translation>방향</translation>
    </message>
    <message>
        <source>上へ</source>
        <translation>위로(&amp;U)</translation>
    </message>
    <message>
        <source>下へ</source>
        <translation>아래로(&amp;D)</translation>
    </message>
    <message>
        <source>次を検索</source>
        <translation>다음 찾기(&amp;F)</translation>
    </message>
    <message>
        <source>置換して次に</source>
        <translation>바꾸기(&amp;R)</translation>
    </message>
    <message>
        <source>すべて置換</source>
        <translation>모두 바꾸기(&amp;A)</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>취소</translation>
    </message>
    <message>
        <source>削除</source>
        <translation>삭제(&amp;T)</translation>
    </message>
    <message>
        <source>クリアー</source>
        <translation>지우기(&amp;L)</translation>
    </message>
</context>
</TS>
