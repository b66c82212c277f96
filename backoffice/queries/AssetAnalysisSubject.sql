-- The asset (class A) and liability (class B) subjects on today: of the listed accounts
-- (:vc_funds_id) kept as a whole (c_groupfa 0), on the account's first unit; of the listed units
-- (:vc_assets_id) of accounts kept per unit (c_groupfa 1). Only of units the caller may query.
select * from (
select f.c_groupfa, s.l_layer_id, f.l_fund_id,
       (select min(a.l_asset_id) from tasset a where a.l_fund_id = f.l_fund_id) l_default_asset,
       s.vc_subject_no l_subject_no, d.vc_subject_name, s.en_subject_balance en_subject_value, d.c_asset_class
  from tsubjectdata s join tsubjectdefine d on d.vc_subject_no = s.vc_subject_no
  join tfundinfo f on f.l_fund_id = s.l_layer_id
 where s.c_layer = '1' and nvl(f.c_groupfa, '0') = '0' and instr('AB', d.c_asset_class) > 0
   and instr(',' || :vc_funds_id || ',', ',' || s.l_layer_id || ',') > 0
   and exists (select 1 from topfundright r where r.l_operator_no = :caller_operator_no and r.c_layer = '2'
                  and instr(r.vc_rights, '1') > 0 and r.l_fund_id = f.l_fund_id)
union all
select f.c_groupfa, s.l_layer_id, f.l_fund_id, a.l_asset_id l_default_asset, s.vc_subject_no l_subject_no,
       d.vc_subject_name, s.en_subject_balance en_subject_value, d.c_asset_class
  from tsubjectdata s join tsubjectdefine d on d.vc_subject_no = s.vc_subject_no
  join tasset a on a.l_asset_id = s.l_layer_id
  join tfundinfo f on f.l_fund_id = a.l_fund_id
 where s.c_layer = '2' and f.c_groupfa = '1' and instr('AB', d.c_asset_class) > 0
   and instr(',' || :vc_assets_id || ',', ',' || s.l_layer_id || ',') > 0
   and instr(',' || :vc_funds_id || ',', ',' || f.l_fund_id || ',') > 0
   and exists (select 1 from topfundright r where r.l_operator_no = :caller_operator_no and r.c_layer = '2'
                  and instr(r.vc_rights, '1') > 0 and r.l_asset_id = a.l_asset_id)
) x order by x.l_fund_id, x.l_default_asset, x.l_subject_no
