<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="ja_JP">
<context>
    <name>sd::SearchDialog</name>
    <message>
        <source>検索</source>
        <translation>查找</translation>
    </message>
    <message>
        <source>置換</source>
        <translation>替换</translation>
    </message>
    <message>
        <source>検索文字列 : </source>
        <translation>查找内容(&amp;N):</translation>
    </message>
    <message>
        <source>置換文字列 : </source>
        <translation>替换为(&amp;P):</translation>
    </message>
    <message>
        <source>検索文字列</source>
        <translation>查找内容</translation>
    </message>
    <message>
        <source>置換文字列</source>
        <translation>替换为</translation>
    </message>
    <message>
        <source>大文字と小文字を区別</source>
        <translation>区分大小写(&amp;C)</translation>
    </message>
    <message>
        <source>エンターキーで文字列をリストに追加</source>
        <translation>按 Enter 键时加入历史记录(&amp;E)</translation>
    </message>
    <message>
        <source>次を検索時に文字列をリストに追加</source>
        <translation>查找下一个时加入历史记录(&amp;X)</translation>
    </message>
    <message>
        <source>検索方向</source>
        <translation>方向</translation>
    </message>
    <message>
        <source>上へ</source>
        <translation>向上(&amp;U)</translation>
    </message>
    <message>
        <source>下へ</source>
        <translation>向下(&amp;D)</translation>
    </message>
    <message>
        <source>次を検索</source>
        <translation>查找下一个(&amp;F)</translation>
    </message>
    <message>
        <source>置換して次に</source>
        <translation>替换(&amp;R)</translation>
    </message>
    <message>
        <source>すべて置換</source>
        <translation>全部替换(&amp;A)</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>削除</source>
        <translation>删除(&amp;T)</translation>
    </message>
    <message>
        <source>クリアー</source>
        <translation>清空(&amp;L)</translation>
    </message>
    <message>
        <source>見つかりました</source>
        <translation>已找到</translation>
    </message>
    <message>
        <source>%2 件中 %1 件目</source>
        <translation>第 %1 个，共 %2 个</translation>
    </message>
    <message>
        <source>折り返して見つかりました</source>
        <translation>已从另一端继续查找并找到</translation>
    </message>
    <message>
        <source>折り返しました : %2 件中 %1 件目</source>
        <translation>已从另一端继续：第 %1 个，共 %2 个</translation>
    </message>
    <message>
        <source>見つかりません</source>
        <translation>未找到</translation>
    </message>
    <message>
        <source>%1 件置換しました</source>
        <translation>已替换 %1 处</translation>
    </message>
    <message>
        <source>すべて置換を中止しました</source>
        <translation>已取消全部替换</translation>
    </message>
    <message>
        <source>ほかのすべて置換が実行中です</source>
        <translation>另一个全部替换正在进行</translation>
    </message>
    <message>
        <source>テキストが大きすぎて検索できません</source>
        <translation>文本过大，无法搜索</translation>
    </message>
    <message>
        <source>履歴から削除しました</source>
        <translation>已从历史记录中删除</translation>
    </message>
    <message>
        <source>履歴をクリアしました</source>
        <translation>历史记录已清除</translation>
    </message>
</context>
</TS>
