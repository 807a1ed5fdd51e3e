<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="ja_JP">
<context>
    <name>sd::SearchDialog</name>
    <message>
        <source>検索</source>
        <translation>Buscar</translation>
    </message>
    <message>
        <source>置換</source>
        <translation>Reemplazar</translation>
    </message>
    <message>
        <source>検索文字列 : </source>
        <translation>&amp;Buscar:</translation>
    </message>
    <message>
        <source>置換文字列 : </source>
        <translation>Reem&amp;plazar con:</translation>
    </message>
    <message>
        <source>検索文字列</source>
        <translation>Buscar</translation>
    </message>
    <message>
        <source>置換文字列</source>
        <translation>Reemplazar con</translation>
    </message>
    <message>
        <source>大文字と小文字を区別</source>
        <translation>&amp;Coincidir mayúsculas y minúsculas</translation>
    </message>
    <message>
        <source>エンターキーで文字列をリストに追加</source>
        <translation>Añadir al historial con &amp;Intro</translation>
    </message>
    <message>
        <source>次を検索時に文字列をリストに追加</source>
        <translation>Añadir al historial con Buscar si&amp;guiente</translation>
    </message>
    <message>
        <source>検索方向</source>
        <translation>Dirección</translation>
    </message>
    <message>
        <source>上へ</source>
        <translation>&amp;Arriba</translation>
    </message>
    <message>
        <source>下へ</source>
        <translation>Aba&amp;jo</translation>
    </message>
    <message>
        <source>次を検索</source>
        <translation>Buscar &amp;siguiente</translation>
    </message>
    <message>
        <source>置換して次に</source>
        <translation>&amp;Reemplazar</translation>
    </message>
    <message>
        <source>すべて置換</source>
        <translation>Reemplazar &amp;todo</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>削除</source>
        <translation>&amp;Eliminar</translation>
    </message>
    <message>
        <source>クリアー</source>
        <translation>&amp;Limpiar</translation>
    </message>
    <message>
        <source>見つかりました</source>
        <translation>Encontrado</translation>
    </message>
    <message>
        <source>%2 件中 %1 件目</source>
        <translation>Coincidencia %1 de %2</translation>
    </message>
    <message>
        <source>折り返して見つかりました</source>
        <translation>Encontrado tras volver al otro extremo</translation>
    </message>
    <message>
        <source>折り返しました : %2 件中 %1 件目</source>
        <translation>Vuelta al otro extremo: coincidencia %1 de %2</translation>
    </message>
    <message>
        <source>見つかりません</source>
        <translation>No encontrado</translation>
    </message>
    <message>
        <source>%1 件置換しました</source>
        <translation>%1 reemplazado(s)</translation>
    </message>
    <message>
        <source>すべて置換を中止しました</source>
        <translation>«Reemplazar todo» cancelado</translation>
    </message>
    <message>
        <source>ほかのすべて置換が実行中です</source>
        <translation>Otro «Reemplazar todo» está en curso</translation>
    </message>
    <message>
        <source>テキストが大きすぎて検索できません</source>
        <translation>El texto es demasiado grande para buscar</translation>
    </message>
    <message>
        <source>履歴から削除しました</source>
        <translation>Entrada eliminada del historial</translation>
    </message>
    <message>
        <source>履歴をクリアしました</source>
        <translation>Historial borrado</translation>
    </message>
</context>
</TS>
