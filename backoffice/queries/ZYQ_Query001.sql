-- "质押券查询": per account, unit and bond of the units the caller (the operator the window names
-- must be the connection's) holds a right on, what may be pledged, what is pledged and the
-- standard bonds made of it; the dialog's parts narrow it.
select * from (
  select z.l_fund_id, f.vc_fund_name, c.vc_combi_code vc_combi_no, c.vc_combi_name, z.vc_frozen_code,
         z.vc_stockholder_id, s.vc_report_code, s.vc_stock_name, z.l_enable_amount, z.l_impawn_amount,
         0 l_enableTotal_amount, z.l_amount, z.l_ratio, z.l_impawnstd_amount l_impawnSTD_amount,
         z.l_enablestd_amount l_EnableSTD_amount, z.l_asset_id, t.vc_asset_no, t.vc_asset_name, '' vc_id,
         z.c_market_no, z.vc_bind_seat, z.vc_inter_code
    from timpawnbond z join tfundinfo f on f.l_fund_id = z.l_fund_id
    join tasset t on t.l_asset_id = z.l_asset_id
    left join tcombi c on c.l_combi_id = z.l_basecombi_id
    join tstockinfo s on s.vc_inter_code = z.vc_inter_code
   where sf_check_caller(:l_operator_no, :caller_operator_no) = 1
     and exists (select 1 from topfundright r where r.l_operator_no = :caller_operator_no and r.c_layer = '2'
                    and r.l_asset_id = z.l_asset_id and instr(r.vc_rights, '1') > 0)) x
 where 1 = 1 {conditions}
 order by x.l_fund_id, x.l_asset_id, x.vc_report_code
