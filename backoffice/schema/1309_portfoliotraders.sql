-- "组合分析" looks for the traders who share one of the operator's units ("冻结操作员",
-- "发送通知"): unit rights by unit.
CREATE INDEX IF NOT EXISTS IX_TOPFUNDRIGHT_ASSET ON topfundright (l_asset_id, c_layer);
-- Why an operator was frozen ("'管理员冻结'" when the portfolio page froze him).
ALTER TABLE toperator ADD COLUMN vc_status_memo VARCHAR(255) DEFAULT '';
