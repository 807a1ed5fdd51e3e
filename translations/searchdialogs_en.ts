<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ja_JP">
<context>
    <name>sd::SearchDialog</name>
    <message>
        <source>検索</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>置換</source>
        <translation>Replace</translation>
    </message>
    <message>
        <source>検索文字列 : </source>
        <translation>Fi&amp;nd what:</translation>
    </message>
    <message>
        <source>置換文字列 : </source>
        <translation>Re&amp;place with:</translation>
    </message>
    <message>
        <source>検索文字列</source>
        <translation>Find what</translation>
    </message>
    <message>
        <source>置換文字列</source>
        <translation>Replace with</translation>
    </message>
    <message>
        <source>大文字と小文字を区別</source>
        <translation>Match &amp;case</translation>
    </message>
    <message>
        <source>エンターキーで文字列をリストに追加</source>
        <translation>Add to history on &amp;Enter</translation>
    </message>
    <message>
        <source>次を検索時に文字列をリストに追加</source>
        <translation>Add to history on Find Ne&amp;xt</translation>
    </message>
    <message>
        <source>検索方向</source>
        <translation>Direction</translation>
    </message>
    <message>
        <source>上へ</source>
        <translation>&amp;Up</translation>
    </message>
    <message>
        <source>下へ</source>
        <translation>&amp;Down</translation>
    </message>
    <message>
        <source>次を検索</source>
        <translation>&amp;Find Next</translation>
    </message>
    <message>
        <source>置換して次に</source>
        <translation>&amp;Replace</translation>
    </message>
    <message>
        <source>すべて置換</source>
        <translation>Replace &amp;All</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>削除</source>
        <translation>Dele&amp;te</translation>
    </message>
    <message>
        <source>クリアー</source>
        <translation>C&amp;lear</translation>
    </message>
    <message>
        <source>見つかりました</source>
        <translation>Found</translation>
    </message>
    <message>
        <source>%2 件中 %1 件目</source>
        <translation>Match %1 of %2</translation>
    </message>
    <message>
        <source>折り返して見つかりました</source>
        <translation>Found after wrapping around</translation>
    </message>
    <message>
        <source>折り返しました : %2 件中 %1 件目</source>
        <translation>Wrapped around: match %1 of %2</translation>
    </message>
    <message>
        <source>見つかりません</source>
        <translation>Not found</translation>
    </message>
    <message>
        <source>%1 件置換しました</source>
        <translation>%1 replaced</translation>
    </message>
    <message>
        <source>すべて置換を中止しました</source>
        <translation>Replace All cancelled</translation>
    </message>
    <message>
        <source>ほかのすべて置換が実行中です</source>
        <translation>Another Replace All is running</translation>
    </message>
    <message>
        <source>テキストが大きすぎて検索できません</source>
        <translation>The text is too large to search</translation>
    </message>
    <message>
        <source>履歴から削除しました</source>
        <translation>Entry deleted from the history</translation>
    </message>
    <message>
        <source>履歴をクリアしました</source>
        <translation>History cleared</translation>
    </message>
</context>
</TS>
