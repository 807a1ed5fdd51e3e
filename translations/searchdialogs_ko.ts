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
    <message>
        <source>見つかりました</source>
        <translation>찾았습니다</translation>
    </message>
    <message>
        <source>%2 件中 %1 件目</source>
        <translation>%2개 중 %1번째</translation>
    </message>
    <message>
        <source>折り返して見つかりました</source>
        <translation>반대쪽 끝에서 이어 찾았습니다</translation>
    </message>
    <message>
        <source>折り返しました : %2 件中 %1 件目</source>
        <translation>반대쪽 끝에서 이어 찾음: %2개 중 %1번째</translation>
    </message>
    <message>
        <source>見つかりません</source>
        <translation>찾을 수 없습니다</translation>
    </message>
    <message>
        <source>%1 件置換しました</source>
        <translation>%1개 바꿈</translation>
    </message>
    <message>
        <source>すべて置換を中止しました</source>
        <translation>모두 바꾸기를 취소했습니다</translation>
    </message>
    <message>
        <source>ほかのすべて置換が実行中です</source>
        <translation>다른 모두 바꾸기가 실행 중입니다</translation>
    </message>
    <message>
        <source>テキストが大きすぎて検索できません</source>
        <translation>텍스트가 너무 커서 검색할 수 없습니다</translation>
    </message>
    <message>
        <source>履歴から削除しました</source>
        <translation>기록에서 삭제했습니다</translation>
    </message>
    <message>
        <source>履歴をクリアしました</source>
        <translation>기록을 지웠습니다</translation>
    </message>
</context>
</TS>
