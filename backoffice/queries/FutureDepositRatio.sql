-- The margin ratio of a contract for an account's combination, investment type and holder:
-- the development office keeps one ratio per contract. The ticket sends
-- "Condition = fund,combination,'invest type','inter code','holder'", bound as arguments.
select coalesce(f.en_margin_ratio, 0) en_ratio
  from tfuturesinfo f {Condition:args}
 where f.vc_inter_code = :Condition4
   and exists (select 1 from tcombi c where c.l_combi_id = :Condition2 and c.l_fund_id = :Condition1)
