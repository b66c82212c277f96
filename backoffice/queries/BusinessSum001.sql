-- "成交汇总查询": the liquidated business summary of the accounts the caller holds a right on,
-- with the names of account, unit, direction and business kind; asked through the history
-- gate, so it reads thisbusinesssummary. The condition dialog's parts narrow it.
select * from (
  select distinct a.*, c.vc_fund_name, d.vc_asset_name, b.l_asset_id, e.vc_direction_name vc_entrustdir_name,
         f.vc_busin_name vc_busin_caption
    from tbusinesssummary a
    left join tcombi b on b.l_combi_id = a.l_basecombi_id
    left join tfundinfo c on c.l_fund_id = a.l_fund_id
    left join tasset d on d.l_asset_id = b.l_asset_id
    left join tentrustdirection e on e.c_entrust_direction = a.c_entrust_direction
    left join tbusinflag f on f.l_busin_flag = a.l_busin_flag
   where exists (select 1 from topfundright r where r.l_operator_no = :caller_operator_no and r.c_layer = '1'
                    and r.l_fund_id = a.l_fund_id)) x
 where 1 = 1 {conditions}
 order by x.l_date desc, x.l_fund_id, x.l_basecombi_id, x.vc_inter_code
