-- A template's name is unique within its company: "保存方案" asks first, this keeps two
-- stations saving the same name at once from both getting it.
CREATE UNIQUE INDEX IF NOT EXISTS UX_TCOMBIBASEPARAM_NAME ON TCOMBIBASEPARAM (l_company_no, vc_model_name);
